// Poses and clips of content/anims/.
#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationReaders.h"

namespace vorlix::animcontent {

// Sets rotations and lengths but neither hasLength nor hasOffset: those flags record what was
// authored, and ReadFrames decides by them which curves to make.
PoseData PoseData::Setup() {
  PoseData p;
  const auto& defs = StickBoneDefs();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    p.rotation[i] = defs[i].rotation;
    p.length[i] = 1;
  }
  return p;
}

// Overwrites only the entries the node names, so whatever the caller put in the pose before shows
// through. This is how a pose builds on its base and a frame on its pose. The extra keys belong to
// the caller and are skipped.
void ReadBoneValues(const ContentNode& node, std::initializer_list<std::string_view> extraKeys,
                    PoseData& pose) {
  auto boneOf = [](const ContentNode& where, const std::string& key) {
    const int bone = BoneIndex(key);
    // Relies on Fail not returning: a bone of -1 would turn into a huge array index in the cast
    // below.
    if (bone < 0) where.Fail("unknown bone \"" + key + "\"");
    return static_cast<std::size_t>(bone);
  };
  for (const std::string& key : node.Keys()) {
    if (std::find(extraKeys.begin(), extraKeys.end(), key) != extraKeys.end()) continue;
    if (key == "lengths") {
      const ContentNode lengths = node.Child(key);
      for (const std::string& name : lengths.Keys()) {
        const auto b = boneOf(lengths, name);
        pose.length[b] = lengths.Float(name);
        if (pose.length[b] < 0) lengths.Fail("length scale of \"" + name + "\" is negative");
        pose.hasLength[b] = true;
      }
    } else if (key == "offsets") {
      const ContentNode offsets = node.Child(key);
      for (const std::string& name : offsets.Keys()) {
        const auto b = boneOf(offsets, name);
        const auto o = offsets.FloatArray(name, 2);
        pose.offset[b] = {o[0], o[1]};
        pose.hasOffset[b] = true;
      }
    } else {
      // Any key not handled above is taken as a bone's rotation, so a misspelt key is reported as
      // an unknown bone.
      pose.rotation[boneOf(node, key)] = node.Float(key);
    }
  }
}

// Keeps the node unread until Resolve first needs it, so a pose may name a base that is added
// after it. Names are unique across the files added to one table.
void PoseTable::Add(const std::string& name, const ContentNode& node) {
  auto it = entries_.find(name);
  if (it != entries_.end())
    node.Fail("pose \"" + name + "\" is already defined in " + it->second.node.fileName());
  entries_.emplace(name, Entry{node, std::nullopt, false});
}

// Builds a pose on first use and keeps it, bases first by recursion. The result refers to data
// inside the table, so callers that want to change it take a copy.
const PoseData& PoseTable::Resolve(const std::string& name, const ContentNode& usedAt) {
  auto it = entries_.find(name);
  if (it == entries_.end()) usedAt.Fail("unknown pose \"" + name + "\"");
  Entry& e = it->second;
  if (e.data) return *e.data;
  // Catches loops: if A is based on B and B on A, resolving A marks it, goes on to B, and comes
  // back to A while the mark is still set. Without this the recursion would not end.
  if (e.resolving) e.node.Fail("pose \"" + name + "\" is built on itself");
  e.resolving = true;
  // The base is copied whole, including its hasLength and hasOffset flags, so a length set in a
  // base counts as authored in the poses built on it.
  PoseData pose = e.node.Has("base") ? Resolve(e.node.String("base"), e.node) : PoseData::Setup();
  ReadBoneValues(e.node, {"base"}, pose);
  e.resolving = false;
  e.data = pose;
  return *e.data;
}

namespace {

struct ClipContext {
  float length;
  bool stepped;  // the clip's default interpolation
};

// True means stepped. Without the key the caller's default holds, which lets a curve inherit the
// mode of its clip.
bool ReadInterpolation(const ContentNode& node, bool def) {
  if (!node.Has("interpolation")) return def;
  const std::string mode = node.String("interpolation");
  if (mode == "linear") return false;
  if (mode == "stepped") return true;
  node.Fail("interpolation must be \"linear\" or \"stepped\", not \"" + mode + "\"");
}

// Callers pass -1 as `last` for the first key, so a key at 0 is accepted. Equal times are refused,
// and the small tolerance lets a key at the very end survive rounding.
void CheckTime(const ContentNode& where, float t, float last, float length) {
  if (t < 0 || t > length + 1e-5f)
    where.Fail("time " + std::to_string(t) + " is outside the clip (0 to " + std::to_string(length) + ")");
  if (t <= last) where.Fail("times must increase");
}

// A curve: [[t, v...], ...] or {"interpolation": ..., "keys": [[t, v...], ...]}. Scale also takes
// [t, s] for a uniform scale; colours take [t, r, g, b] with alpha 1.
AnimationCurve ReadCurve(const ContentNode& node, ChannelTarget target, const ClipContext& ctx) {
  AnimationCurve curve;
  curve.target = std::move(target);
  // An active flag has no values in between, so it is stepped whatever the clip says; the object
  // form below applies the same rule even over an explicit "linear".
  bool stepped = ctx.stepped || curve.target.kind == ChannelKind::Active;
  ContentNode keys = node;
  if (node.IsObject()) {
    node.AllowOnly({"interpolation", "keys"});
    stepped = ReadInterpolation(node, stepped) || curve.target.kind == ChannelKind::Active;
    keys = node.Child("keys");
  }
  if (keys.Size() == 0) keys.Fail("a curve needs at least one key");
  const int width = ChannelWidth(curve.target.kind);
  float last = -1;
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    const ContentNode k = keys.At(i);
    const std::size_t n = k.Size();
    // Sizes include the time: [0.2, 1.5] is a scale of 1.5 on both axes at 0.2 s, and a colour of
    // four numbers lacks only its alpha.
    const bool uniformScale = curve.target.kind == ChannelKind::Scale && n == 2;
    const bool opaqueColor = curve.target.kind == ChannelKind::Color && n == 4;
    // Besides reporting bad input, this bounds the loop below, which writes one entry of key.value
    // for each number after the time.
    if (n != static_cast<std::size_t>(width) + 1 && !uniformScale && !opaqueColor)
      k.Fail("expected a time and " + std::to_string(width) + " value(s)");
    Keyframe key;
    key.time = k.At(0).AsFloat();
    CheckTime(k, key.time, last, ctx.length);
    last = key.time;
    for (std::size_t c = 1; c < n; ++c) key.value[c - 1] = k.At(c).AsFloat();
    if (uniformScale) key.value[1] = key.value[0];
    if (opaqueColor) key.value[3] = 1;
    key.stepped = stepped;
    curve.keys.push_back(key);
  }
  return curve;
}

void ReadObjectCurves(const ContentNode& objects, const ClipContext& ctx, AnimationClip& clip) {
  static const std::pair<std::string_view, ChannelKind> kProps[] = {
      {"position", ChannelKind::Position}, {"rotation", ChannelKind::Rotation},
      {"scale", ChannelKind::Scale},       {"color", ChannelKind::Color},
      {"alpha", ChannelKind::Alpha},       {"active", ChannelKind::Active}};
  for (const std::string& path : objects.Keys()) {
    const ContentNode obj = objects.Child(path);
    for (const std::string& prop : obj.Keys()) {
      auto it =
          std::find_if(std::begin(kProps), std::end(kProps), [&](const auto& p) { return p.first == prop; });
      if (it == std::end(kProps))
        obj.Fail("unknown property \"" + prop + "\" (position, rotation, scale, color, alpha or active)");
      // The path "." names the animator's own object and is stored as an empty path, the form the
      // duplicate check in ReadClip turns back into "." for its message.
      ChannelTarget target{it->second, -1, path == "." ? std::string() : path};
      clip.curves.push_back(ReadCurve(obj.Child(prop), std::move(target), ctx));
    }
  }
}

void ReadBoneCurves(const ContentNode& bones, const ClipContext& ctx, AnimationClip& clip) {
  static const std::pair<std::string_view, ChannelKind> kProps[] = {{"rotation", ChannelKind::BoneRotation},
                                                                    {"length", ChannelKind::BoneLength},
                                                                    {"offset", ChannelKind::BoneOffset}};
  for (const std::string& name : bones.Keys()) {
    const int bone = BoneIndex(name);
    if (bone < 0) bones.Fail("unknown bone \"" + name + "\"");
    const ContentNode b = bones.Child(name);
    for (const std::string& prop : b.Keys()) {
      auto it =
          std::find_if(std::begin(kProps), std::end(kProps), [&](const auto& p) { return p.first == prop; });
      if (it == std::end(kProps)) b.Fail("unknown property \"" + prop + "\" (rotation, length or offset)");
      clip.curves.push_back(ReadCurve(b.Child(prop), ChannelTarget{it->second, bone, {}}, ctx));
    }
  }
}

// Frames are whole poses: a named pose, changed by the frame's own bone entries; bones the
// frame leaves out stand in the set-up pose.
void ReadFrames(const ContentNode& frames, const ClipContext& ctx, PoseTable& poses, AnimationClip& clip) {
  if (frames.Size() == 0) frames.Fail("a clip needs at least one frame");
  std::vector<float> times;
  std::vector<bool> stepped;
  std::vector<PoseData> pose;
  for (std::size_t i = 0; i < frames.Size(); ++i) {
    const ContentNode f = frames.At(i);
    const float t = f.Float("time");
    CheckTime(f, t, times.empty() ? -1.f : times.back(), ctx.length);
    // A copy, so the frame's own entries do not leak into the shared pose or into other frames
    // that use it.
    PoseData p = f.Has("pose") ? poses.Resolve(f.String("pose"), f) : PoseData::Setup();
    ReadBoneValues(f, {"time", "pose", "stepped"}, p);
    times.push_back(t);
    stepped.push_back(f.Bool("stepped", ctx.stepped));
    pose.push_back(p);
  }
  // Turns the frames round into curves: one key per frame for each bone. Every bone gets a
  // rotation curve, even one no frame mentions, so a clip with frames cannot also have a rotation
  // curve under "bones"; ReadClip would refuse the pair.
  for (int b = 0; b < kBoneCount; ++b) {
    const auto bi = static_cast<std::size_t>(b);
    // Lengths and offsets get a curve only if some frame sets them, which leaves the others free
    // to be driven from "bones".
    const bool anyLength =
        std::any_of(pose.begin(), pose.end(), [&](const PoseData& p) { return p.hasLength[bi]; });
    const bool anyOffset =
        std::any_of(pose.begin(), pose.end(), [&](const PoseData& p) { return p.hasOffset[bi]; });
    for (ChannelKind kind : {ChannelKind::BoneRotation, ChannelKind::BoneLength, ChannelKind::BoneOffset}) {
      if ((kind == ChannelKind::BoneLength && !anyLength) || (kind == ChannelKind::BoneOffset && !anyOffset))
        continue;
      AnimationCurve curve;
      curve.target = ChannelTarget{kind, b, {}};
      for (std::size_t i = 0; i < pose.size(); ++i) {
        Keyframe k;
        k.time = times[i];
        k.stepped = stepped[i];
        if (kind == ChannelKind::BoneRotation) k.value[0] = pose[i].rotation[bi];
        // A frame that sets no length still needs a key, or the curve would run past it: with 1.5
        // in the first frame and nothing in the second, the bone returns to 1 there.
        if (kind == ChannelKind::BoneLength) k.value[0] = pose[i].hasLength[bi] ? pose[i].length[bi] : 1.f;
        if (kind == ChannelKind::BoneOffset) {
          k.value[0] = pose[i].hasOffset[bi] ? pose[i].offset[bi][0] : 0.f;
          k.value[1] = pose[i].hasOffset[bi] ? pose[i].offset[bi][1] : 0.f;
        }
        curve.keys.push_back(k);
      }
      clip.curves.push_back(std::move(curve));
    }
  }
}

}  // namespace

// The length is read first because the curve readers check their key times against it. They all
// append to the same curve list, which is then checked as a whole.
std::unique_ptr<AnimationClip> ReadClip(const ContentNode& node, const std::string& name, PoseTable& poses) {
  node.AllowOnly({"length", "interpolation", "frames", "bones", "objects", "events"});
  auto clip = std::make_unique<AnimationClip>();
  clip->name = name;
  clip->length = node.Float("length");
  // Written as a negation so that a NaN length is refused too.
  if (!(clip->length > 0)) node.Fail("length must be above 0");
  const ClipContext ctx{clip->length, ReadInterpolation(node, false)};
  if (node.Has("frames")) ReadFrames(node.Child("frames"), ctx, poses, *clip);
  if (node.Has("bones")) ReadBoneCurves(node.Child("bones"), ctx, *clip);
  if (node.Has("objects")) ReadObjectCurves(node.Child("objects"), ctx, *clip);
  // Compares every pair, so it also finds a clash between "frames" and "bones". Two curves on one
  // target in the same clip would both add their full weight in Contribute.
  for (std::size_t i = 0; i < clip->curves.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (clip->curves[i].target == clip->curves[j].target) {
        const auto& t = clip->curves[i].target;
        node.Fail("two curves drive the same " +
                  (t.bone >= 0 ? "bone \"" + std::string(BoneName(static_cast<BoneId>(t.bone))) + "\""
                               : "object \"" + (t.path.empty() ? std::string(".") : t.path) + "\""));
      }
  if (node.Has("events")) {
    const ContentNode events = node.Child("events");
    for (std::size_t i = 0; i < events.Size(); ++i) {
      const ContentNode e = events.At(i);
      e.AllowOnly({"time", "name"});
      AnimationEvent ev{e.Float("time"), e.String("name")};
      if (ev.time < 0 || ev.time > clip->length + 1e-5f) e.Fail("event time is outside the clip");
      if (ev.name.empty()) e.Fail("an event needs a name");
      clip->events.push_back(std::move(ev));
    }
    // Events may be authored in any order; the stable sort keeps those with equal times in the
    // order they were written.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace vorlix::animcontent
