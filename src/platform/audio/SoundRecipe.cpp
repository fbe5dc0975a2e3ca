// The synthesizer: oscillators with pitch sweeps, envelopes and biquad filters, mixed in floats and
// scaled to the recipe's peak level.
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlix {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Cookbook biquad (direct form I) for low-pass, high-pass and constant-peak band-pass.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad(Kind kind, double hz, double q, int rate) {
    double w = kTwoPi * std::min(hz, 0.45 * rate) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    switch (kind) {
      case Kind::LowPass:
        b0_ = b2_ = (1 - c) / 2;
        b1_ = 1 - c;
        break;
      case Kind::HighPass:
        b0_ = b2_ = (1 + c) / 2;
        b1_ = -(1 + c);
        break;
      case Kind::BandPass:
        b0_ = alpha;
        b1_ = 0;
        b2_ = -alpha;
        break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }

  double Step(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Small deterministic noise source: a sound renders the same on every start.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

std::uint32_t Seed(const std::string& name, std::size_t layer) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h ^ static_cast<std::uint32_t>(layer * 0x85EBCA6Bu);
}

// Removes the step of a saw or square edge that would alias (polynomial band-limited step).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Renders one layer into `out` (mixing), from sample `start` on; with `wrap`, what runs past the end
// comes back in at the start, which is how notes ring across the seam of a music loop.
struct LayerJob {
  const SoundLayer& layer;
  std::int64_t start;
  std::int64_t count;
  double f0, f1, gain;
  bool wrap;
  std::uint32_t seed;
};

void RenderLayer(const LayerJob& job, std::vector<double>& out, int rate) {
  const SoundLayer& l = job.layer;
  const auto size = static_cast<std::int64_t>(out.size());
  if (size == 0 || job.count <= 0) return;
  std::vector<Biquad> formants;
  for (float f : l.formants) formants.emplace_back(Biquad::Kind::BandPass, f, 6.0, rate);
  Biquad low(Biquad::Kind::LowPass, l.lowpass > 0 ? l.lowpass : 1, 0.7071, rate);
  Biquad high(Biquad::Kind::HighPass, l.highpass > 0 ? l.highpass : 1, 0.7071, rate);
  Noise noise(job.seed);
  double heldA = noise.Next(), heldB = noise.Next(), held = 0;

  const double n = static_cast<double>(job.count);
  const double sweep = std::pow(job.f1 / job.f0, 1.0 / n);
  const double attack = l.attack * rate;
  const double decay = l.decay < 0 ? n : l.decay * rate;
  double freq = job.f0, phase = 0;
  for (std::int64_t i = 0; i < job.count; ++i) {
    std::int64_t at = job.start + i;
    if (at >= size) {
      if (!job.wrap) break;
      at %= size;
    }
    double f = freq;
    if (l.vibratoDepth > 0)
      f *=
          std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * static_cast<double>(i) / rate));
    double dt = std::min(f / rate, 0.5);
    double s = 0;
    switch (l.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Saw:
        s = 2 * phase - 1 - PolyBlep(phase, dt);
        break;
      case Wave::Square:
        s = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
      case Wave::Triangle:
        s = 1 - 4 * std::abs(phase - 0.5);
        break;
      case Wave::Noise:
        // Sample and hold at `f`, joined by straight lines: a low rate rumbles, a high one hisses.
        held += f / rate;
        while (held >= 1) {
          held -= 1;
          heldA = heldB;
          heldB = noise.Next();
        }
        s = heldA + (heldB - heldA) * held;
        break;
    }
    phase += dt;
    if (phase >= 1) phase -= 1;
    freq *= sweep;

    if (!formants.empty()) {
      double v = 0;
      for (auto& bp : formants) v += bp.Step(s);
      s = v * 2;
    }
    if (l.highpass > 0) s = high.Step(s);
    if (l.lowpass > 0) s = low.Step(s);

    double env = attack > 0 ? std::min(1.0, static_cast<double>(i) / attack) : 1.0;
    double left = n - static_cast<double>(i);
    if (decay > 0 && left < decay) env *= (left / decay) * (left / decay);
    out[static_cast<std::size_t>(at)] += s * env * l.volume * job.gain;
  }
}

std::int64_t Samples(double seconds, int rate) {
  return std::llround(seconds * rate);
}

void RenderEffect(const SoundRecipe& r, std::vector<double>& mix, std::int64_t total, int rate) {
  // A loop renders a little past its end and folds that tail over its head, so its seam is smooth.
  std::int64_t tail = r.loop ? std::min<std::int64_t>(Samples(0.05, rate), total / 4) : 0;
  mix.assign(static_cast<std::size_t>(total + tail), 0.0);
  for (std::size_t k = 0; k < r.layers.size(); ++k) {
    const SoundLayer& l = r.layers[k];
    std::int64_t start = Samples(l.delay, rate);
    std::int64_t count = l.length > 0 ? Samples(l.length, rate) : total + tail - start;
    RenderLayer({l, start, count, l.freqStart, l.freqEnd, 1.0, false, Seed(r.name, k)}, mix, rate);
  }
  if (tail > 0) {
    for (std::int64_t i = 0; i < tail; ++i) {
      double w = static_cast<double>(i) / static_cast<double>(tail);
      double head = mix[static_cast<std::size_t>(i)], over = mix[static_cast<std::size_t>(total + i)];
      mix[static_cast<std::size_t>(i)] =
          head * std::sin(w * std::numbers::pi / 2) + over * std::cos(w * std::numbers::pi / 2);
    }
    mix.resize(static_cast<std::size_t>(total));
  } else {
    // A short fade so a layer still sounding at the end does not click.
    std::int64_t fade = std::min<std::int64_t>(Samples(0.003, rate), total);
    for (std::int64_t i = 0; i < fade; ++i)
      mix[static_cast<std::size_t>(total - 1 - i)] *= static_cast<double>(i) / fade;
  }
}

void RenderMusic(const SoundRecipe& r, std::vector<double>& mix, std::int64_t total, int rate) {
  mix.assign(static_cast<std::size_t>(total), 0.0);
  std::size_t loopSteps = 0;
  for (const auto& t : r.tracks) loopSteps = std::max(loopSteps, t.steps.size());
  for (std::size_t k = 0; k < r.tracks.size(); ++k) {
    const MusicTrack& t = r.tracks[k];
    double ratio = t.voice.freqEnd / t.voice.freqStart;
    std::int64_t count = Samples(t.voice.length > 0 ? t.voice.length : r.stepSeconds, rate);
    for (std::size_t step = 0; step < loopSteps; ++step) {
      const MusicStep& s = t.steps[step % t.steps.size()];
      if (s.gain <= 0) continue;
      std::int64_t start = Samples(static_cast<double>(step) * r.stepSeconds, rate);
      RenderLayer(
          {t.voice, start, count, s.freq, s.freq * ratio, s.gain, true, Seed(r.name, k * 1000 + step)}, mix,
          rate);
    }
  }
}

}  // namespace

std::vector<std::int16_t> RenderRecipe(const SoundRecipe& recipe, int sampleRate) {
  const std::int64_t total = std::max<std::int64_t>(1, Samples(recipe.duration, sampleRate));
  std::vector<double> mix;
  if (recipe.music)
    RenderMusic(recipe, mix, total, sampleRate);
  else
    RenderEffect(recipe, mix, total, sampleRate);

  if (recipe.lowpass > 0) {
    Biquad low(Biquad::Kind::LowPass, recipe.lowpass, 0.7071, sampleRate);
    // A loop's filter starts from its own end, so the seam stays smooth.
    if (recipe.loop || recipe.music)
      for (double v : mix) low.Step(v);
    for (double& v : mix) v = low.Step(v);
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Every sound peaks at its volume, so recipes set loudness directly; a silent mix stays silent.
  double scale = peak > 1e-6 ? recipe.volume * 0.95 / peak : 0.0;
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale * 32767.0), -32767L, 32767L));
  return pcm;
}

}  // namespace vorlix
