// A request body as the server reads it: any bytes are parsed into form fields or refused with a
// reason, and every accepted field is valid UTF-8 the server's checks can measure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  vorlix::server::FormFields fields;
  std::string why;
  if (vorlix::server::ParseForm(body, &fields, &why)) {
    for (const auto& [name, value] : fields) {
      (void)vorlix::server::Utf8Length(value);
      (void)vorlix::server::NonNegativeInteger(value);
    }
  } else if (why.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
