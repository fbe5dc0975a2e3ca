#pragma once
// The like button: opens the maker's social page, in the social network's app when it is installed,
// else in the browser. The page id and address are configuration values.
#include "platform/core/Component.h"

namespace vorlix {

class BtLike : public Component {
 public:
  static constexpr const char* SocialAppPackage = "com.facebook.katana";

  /// The button handler.
  void Click();
};

}  // namespace vorlix
