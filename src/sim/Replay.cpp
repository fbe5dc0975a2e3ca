/*
 * Converts a Replay to file bytes and back. EncodeReplay serialises the fields with Writer,
 * compresses them and puts a fixed header in front; DecodeReplay checks the header, size and
 * checksum before it inflates the data and lets Reader parse it. LoadReplay adds reading from disk
 * and the comparison of build versions. Payload and ReadPayload must handle the same fields in the
 * same order and encoding, since the bytes carry no field names. Parsing errors travel as
 * exceptions up to DecodeReplay, which turns them into a reason.
 */
#include "sim/Replay.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/BuildInfo.h"

namespace vorlix {

namespace {

constexpr char kMagic[4] = {'V', 'X', 'R', 'P'};
constexpr uint8_t kFormat = 1;
// Header: magic, format, raw size (4), packed size (4), CRC-32 of the packed bytes (4).
constexpr size_t kHeader = 4 + 1 + 4 + 4 + 4;
constexpr uint32_t kLongestRaw = 64u << 20;  // far above any fight; guards the inflate buffer

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void SVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void F32(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(b >> (8 * i)));
  }
  void F64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(b >> (8 * i)));
  }
  void U64(uint64_t b) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(b >> (8 * i)));
  }
  void Str(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

struct Cut : std::runtime_error {
  Cut() : std::runtime_error("the replay ends too early") {}
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  uint8_t U8() {
    if (pos_ >= in_.size()) throw Cut();
    return static_cast<uint8_t>(in_[pos_++]);
  }
  // Ten bytes are enough for 64 bits; a tenth byte that still asks for another is refused, which
  // bounds the loop.
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    throw std::runtime_error("the replay holds a malformed number");
  }
  int64_t SVar() {
    const uint64_t v = Var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  /// A count of items each at least `minBytes` long: never more than the bytes left could hold.
  size_t Count(size_t minBytes) {
    // Dividing the bytes left avoids the overflow that n * minBytes could have. With 20 bytes left
    // and 8-byte items, a count of 3 is refused before the caller resizes anything.
    const uint64_t n = Var();
    if (n > (in_.size() - pos_) / std::max<size_t>(minBytes, 1)) throw Cut();
    return static_cast<size_t>(n);
  }
  float F32() {
    uint32_t b = 0;
    for (int i = 0; i < 4; ++i) b |= static_cast<uint32_t>(U8()) << (8 * i);
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }
  double F64() {
    const uint64_t b = U64();
    double d;
    std::memcpy(&d, &b, 8);
    return d;
  }
  uint64_t U64() {
    uint64_t b = 0;
    for (int i = 0; i < 8; ++i) b |= static_cast<uint64_t>(U8()) << (8 * i);
    return b;
  }
  std::string Str() {
    const size_t n = Count(1);
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The step through uint8_t matters where char is signed: a byte of 0xFF would otherwise fill the
// higher bits with ones. The caller must make sure that four bytes exist at this offset.
uint32_t Get32(std::string_view in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}

std::string Payload(const Replay& r) {
  Writer w;
  w.Str(r.version);
  w.Str(r.date);
  for (int v : {r.mode, r.hero, r.enemy, r.difficulty, r.storyLevel, r.mapID}) w.SVar(v);
  w.U64(r.seed);
  for (uint64_t v : r.random) w.U64(v);
  w.U8(r.autoPlayer ? 1 : 0);
  w.F64(r.time);
  w.F64(r.unscaledTime);
  w.F64(r.fixedTime);
  w.F32(r.fixedAccumulator);
  w.F32(r.timeScale);
  w.Var(r.store.size());
  for (const auto& e : r.store) {
    w.Str(e.key);
    // The variant's index is the kind ReadPayload switches on (0 int, 1 float, 2 string), so
    // reordering its alternatives changes the format.
    w.U8(static_cast<uint8_t>(e.value.index()));
    if (const int* i = std::get_if<int>(&e.value))
      w.SVar(*i);
    else if (const float* f = std::get_if<float>(&e.value))
      w.F32(*f);
    else
      w.Str(std::get<std::string>(e.value));
  }
  // Frame lengths as runs: a headless fight is one run, a window's frames change every frame.
  w.Var(r.frameSeconds.size());
  for (size_t i = 0; i < r.frameSeconds.size();) {
    size_t j = i;
    while (j < r.frameSeconds.size() && std::memcmp(&r.frameSeconds[j], &r.frameSeconds[i], 4) == 0) ++j;
    w.F32(r.frameSeconds[i]);
    w.Var(j - i);
    i = j;
  }
  w.Var(r.inputs.size());
  int last = 0;
  for (const auto& in : r.inputs) {
    // Stores the distance from the previous input, so frames 10, 10, 14 become 10, 0, 4. The
    // inputs must be in frame order, as a negative distance would turn into a huge unsigned
    // number.
    w.Var(static_cast<uint64_t>(in.frame - last));
    last = in.frame;
    // The kind has the low seven bits and the late flag the top one, so the values of FightInput
    // must stay below 128.
    w.U8(static_cast<uint8_t>(static_cast<uint8_t>(in.input) | (in.late ? 0x80 : 0)));
    if (in.input == FightInput::Move) {
      w.F32(in.value.x);
      w.F32(in.value.y);
    }
  }
  w.Var(r.hashes.size());
  for (uint64_t h : r.hashes) w.U64(h);
  w.Str(r.winner);
  return std::move(w.bytes());
}

void ReadPayload(std::string_view bytes, Replay& r) {
  Reader in(bytes);
  r.version = in.Str();
  r.date = in.Str();
  for (int* v : {&r.mode, &r.hero, &r.enemy, &r.difficulty, &r.storyLevel, &r.mapID})
    *v = static_cast<int>(in.SVar());
  r.seed = in.U64();
  for (uint64_t& v : r.random) v = in.U64();
  r.autoPlayer = in.U8() != 0;
  r.time = in.F64();
  r.unscaledTime = in.F64();
  r.fixedTime = in.F64();
  r.fixedAccumulator = in.F32();
  r.timeScale = in.F32();
  // The smallest entry is three bytes: an empty key's length, the kind and a one-byte value.
  r.store.resize(in.Count(3));
  for (auto& e : r.store) {
    e.key = in.Str();
    switch (in.U8()) {
      case 0:
        e.value = static_cast<int>(in.SVar());
        break;
      case 1:
        e.value = in.F32();
        break;
      case 2:
        e.value = in.Str();
        break;
      default:
        throw std::runtime_error("the replay holds a stored value of no known kind");
    }
  }
  const uint64_t frames = in.Var();
  // Count cannot bound this number, since one short run may stand for many frames, so a fixed cap
  // comes before the reserve.
  if (frames > kLongestRaw) throw std::runtime_error("the replay claims too many frames");
  r.frameSeconds.clear();
  r.frameSeconds.reserve(frames);
  while (r.frameSeconds.size() < frames) {
    const float dt = in.F32();
    const uint64_t run = in.Var();
    // The runs have to add up to the frame count exactly; subtracting from it keeps the check from
    // overflowing.
    if (run == 0 || run > frames - r.frameSeconds.size())
      throw std::runtime_error("the replay's frames do not add up");
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(dt > 0 && dt < 1)) throw std::runtime_error("the replay holds a frame of impossible length");
    r.frameSeconds.insert(r.frameSeconds.end(), run, dt);
  }
  r.inputs.resize(in.Count(2));
  int frame = 0;
  for (auto& i : r.inputs) {
    frame += static_cast<int>(in.Var());
    i.frame = frame;
    const uint8_t byte = in.U8(), kind = byte & 0x7f;
    i.late = (byte & 0x80) != 0;
    if (kind >= static_cast<uint8_t>(FightInput::Count))
      throw std::runtime_error("the replay holds an unknown input");
    i.input = static_cast<FightInput>(kind);
    // Braces fix the evaluation order, so x is read before y, as Payload wrote them.
    if (i.input == FightInput::Move) i.value = {in.F32(), in.F32()};
    if (i.frame < 0 || static_cast<uint64_t>(i.frame) >= std::max<uint64_t>(frames, 1))
      throw std::runtime_error("the replay holds an input after its last frame");
  }
  r.hashes.resize(in.Count(8));
  for (auto& h : r.hashes) h = in.U64();
  r.winner = in.Str();
  if (!in.AtEnd()) throw std::runtime_error("the replay has bytes after its end");
}

}  // namespace

std::string ReplayBuildVersion() {
  return std::string(BuildVersion()) + " " + BuildCommit();
}

std::string EncodeReplay(const Replay& replay) {
  const std::string raw = Payload(replay);
  // compressBound gives the worst case; compress2 then sets packedSize to the real length, and the
  // resize drops the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("the replay could not be compressed");
  packed.resize(packedSize);
  std::string out(kMagic, 4);
  out.push_back(static_cast<char>(kFormat));
  Put32(out, static_cast<uint32_t>(raw.size()));
  Put32(out, static_cast<uint32_t>(packed.size()));
  // Covers the packed bytes, so DecodeReplay can reject damage before it inflates anything.
  Put32(out, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()))));
  return out + packed;
}

bool DecodeReplay(std::string_view bytes, Replay& out, std::string& reason) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    reason = "not a replay file";
    return false;
  }
  if (bytes.size() < kHeader) {
    reason = "the replay is truncated (its header is cut short)";
    return false;
  }
  if (static_cast<uint8_t>(bytes[4]) != kFormat) {
    reason = "the replay is in format " + std::to_string(static_cast<uint8_t>(bytes[4])) +
             ", this build reads format " + std::to_string(kFormat);
    return false;
  }
  const uint32_t rawSize = Get32(bytes, 5), packedSize = Get32(bytes, 9), crc = Get32(bytes, 13);
  // The header check above keeps this subtraction from wrapping below zero.
  if (bytes.size() - kHeader < packedSize) {
    reason = "the replay is truncated (" + std::to_string(bytes.size() - kHeader) + " of " +
             std::to_string(packedSize) + " bytes)";
    return false;
  }
  if (bytes.size() - kHeader > packedSize) {
    reason = "the replay has bytes after its end";
    return false;
  }
  const std::string_view packed = bytes.substr(kHeader);
  if (crc32(0, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())) != crc) {
    reason = "the replay was altered or damaged (its checksum does not match)";
    return false;
  }
  if (rawSize > kLongestRaw) {
    reason = "the replay claims an impossible size";
    return false;
  }
  std::string raw(rawSize, '\0');
  uLongf got = rawSize;
  // The checksum leaves out the header, so rawSize is tested here: too small a buffer makes
  // uncompress fail, too large a one leaves got below rawSize.
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      got != rawSize) {
    reason = "the replay is damaged (it does not decompress)";
    return false;
  }
  try {
    // Parsed into a local replay, so a failure half-way leaves out untouched.
    Replay r;
    ReadPayload(raw, r);
    out = std::move(r);
  } catch (const std::exception& e) {
    reason = e.what();
    return false;
  }
  return true;
}

bool LoadReplay(const std::string& path, Replay& out, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = "cannot read " + path;
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  if (!DecodeReplay(s.str(), out, reason)) return false;
  // On a version mismatch out already holds the decoded replay, although the result is false.
  if (out.version != ReplayBuildVersion()) {
    reason = "the replay was recorded by version " + out.version + ", this is " + ReplayBuildVersion();
    return false;
  }
  return true;
}

}  // namespace vorlix
