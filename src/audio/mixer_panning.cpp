/*
 * Turns a source's place relative to the listener into one gain per output channel.
 * ALu_SetupPanning matches the device's format to a built-in layout and works out, for 512
 * directions, how loud each speaker plays; it has to run before gains are computed, because
 * ALu_ComputeSourceGains reads the table, the channel count and the channel order it leaves in the
 * device. That second step moves the source into listener space, derives one overall gain and a
 * doppler factor, then blends the table row for the source's direction with an even share for all
 * channels.
 */
#include "audio/mixer_panning.h"

#include <cmath>
#include <cstring>

#include "audio/mixer_formats.h"
#include "core/angles.h"

namespace {

constexpr float kHalfPi = static_cast<float>(kPi / 2.0);

float Radians(double degrees) { return static_cast<float>(degrees * kPi / 180.0); }

struct SpeakerAngle {
    int32_t speaker;
    double degrees;
};

// The speaker count is one below the channel count for layouts with a low-frequency channel, which
// has no direction and so no entry in speakers. channelSpeaker follows the device's channel order
// instead of the angle order; entries past channels are zero and are not read.
struct Layout {
    int32_t formats[3];
    int32_t channels;
    int speakerCount;
    SpeakerAngle speakers[8];  // in angle order, the order the table is built in
    int32_t channelSpeaker[8];
};

// 6.1 devices carry seven channels a frame, the low-frequency one among them;
// the table is built over the six panned speakers.
constexpr Layout kLayouts[] = {
    {{AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32}, 1, 1,
     {{kSpeakerFrontCenter, 0}},
     {kSpeakerFrontCenter}},
    {{AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32}, 2, 2,
     {{kSpeakerFrontLeft, -90}, {kSpeakerFrontRight, 90}},
     {kSpeakerFrontLeft, kSpeakerFrontRight}},
    {{AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}, 4, 4,
     {{kSpeakerBackLeft, -135}, {kSpeakerFrontLeft, -45}, {kSpeakerFrontRight, 45}, {kSpeakerBackRight, 135}},
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerBackLeft, kSpeakerBackRight}},
    {{AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}, 6, 5,
     {{kSpeakerBackLeft, -110}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCenter, 0}, {kSpeakerFrontRight, 30},
      {kSpeakerBackRight, 110}},
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, kSpeakerLowFrequency, kSpeakerBackLeft,
      kSpeakerBackRight}},
    {{AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}, 7, 6,
     {{kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCenter, 0}, {kSpeakerFrontRight, 30},
      {kSpeakerSideRight, 90}, {kSpeakerBackCenter, 180}},
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, kSpeakerLowFrequency, kSpeakerSideLeft,
      kSpeakerSideRight, kSpeakerBackCenter}},
    {{AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}, 8, 7,
     {{kSpeakerBackLeft, -150}, {kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCenter, 0},
      {kSpeakerFrontRight, 30}, {kSpeakerSideRight, 90}, {kSpeakerBackRight, 150}},
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, kSpeakerLowFrequency, kSpeakerSideLeft,
      kSpeakerSideRight, kSpeakerBackLeft, kSpeakerBackRight}},
};

// The result points into the constant table, so it stays valid for the life of the program. A
// format found in no row gives null.
const Layout* LayoutOf(int32_t format)
{
    for (const Layout& layout : kLayouts) {
        for (int32_t f : layout.formats) {
            if (f == format) return &layout;
        }
    }
    return nullptr;
}

// Bucket b's direction: the four quarters run clockwise from ahead, each
// spread by atan so that a bucket is the ratio |x| : |z| of its direction.
float BucketAngle(int b)
{
    const float pi = static_cast<float>(kPi);
    // Bucket 64 gives atan(64 / 64), 45 degrees to the right. The divisor is at least 1 in all
    // four quarters, because each one ends before its upper bound.
    if (b < 128) return std::atan(static_cast<float>(b) / static_cast<float>(128 - b));
    if (b < 256) return kHalfPi + std::atan(static_cast<float>(b - 128) / static_cast<float>(256 - b));
    // Angles run in [-pi, pi): bucket 255 lies just under 180 degrees and bucket 256 starts again
    // at -180, which FillBucket handles as the pair across the back.
    if (b < 384) return std::atan(static_cast<float>(b - 256) / static_cast<float>(384 - b)) - pi;
    return std::atan(static_cast<float>(b - 384) / static_cast<float>(512 - b)) - kHalfPi;
}

// Constant power between the two speakers around the angle; past the last
// speaker the pair is the last and the first, across the back.
void FillBucket(float* gains, const Layout& layout, float angle)
{
    // At most two entries are written, so the row has to be zeroed beforehand for the other
    // speakers to stay silent.
    const int count = layout.speakerCount;
    if (count == 1) {
        gains[layout.speakers[0].speaker] = 1.0f;
        return;
    }
    for (int s = 0; s + 1 < count; ++s) {
        const float low = Radians(layout.speakers[s].degrees);
        const float high = Radians(layout.speakers[s + 1].degrees);
        // One pair's high is the next pair's low, computed by the same call, so no angle falls
        // between two pairs.
        if (low <= angle && angle < high) {
            // This maps the gap to 0 to 90 degrees, where the squares of cosine and sine add up to
            // 1. In quad, straight ahead lies halfway between -45 and 45, so both front speakers
            // get 0.707.
            const float a = kHalfPi * (angle - low) / (high - low);
            gains[layout.speakers[s].speaker] = std::cos(a);
            gains[layout.speakers[s + 1].speaker] = std::sin(a);
            return;
        }
    }
    const float first = Radians(layout.speakers[0].degrees);
    const float last = Radians(layout.speakers[count - 1].degrees);
    const float fullTurn = Radians(360.0);
    // A full turn brings angles left of the first speaker past the last one, so the subtraction
    // below stays positive. In quad, -180 becomes 180, which is 45 of the 90 degrees between 135
    // and 225: 0.707 for each back speaker.
    if (angle < first) angle += fullTurn;
    const float a = kHalfPi * (angle - last) / (first + fullTurn - last);
    gains[layout.speakers[count - 1].speaker] = std::cos(a);
    gains[layout.speakers[0].speaker] = std::sin(a);
}

struct Vec3 {
    float x, y, z;
};

Vec3 Load(const float* v) { return {v[0], v[1], v[2]}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

// A vector of length 0 stays as it is.
Vec3 Normalised(Vec3 v)
{
    const float length = Length(v);
    if (length > 0.0f) return {v.x / length, v.y / length, v.z / length};
    return v;
}

// Express projects a vector on the three axes. It only rotates, so a position needs the listener's
// position subtracted first.
struct ListenerBasis {
    Vec3 x, y, z;  // right, up, behind
    Vec3 Express(Vec3 v) const { return {Dot(v, x), Dot(v, y), Dot(v, z)}; }
};

ListenerBasis BasisOf(const ALCcontext* context)
{
    const Vec3 forward = Normalised(Load(context->listenerForward));
    const Vec3 up = Normalised(Load(context->listenerUp));
    // With forward (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0), the identity basis. Forward
    // and up on one line give a zero vector, and x is then 0 for whatever is expressed.
    const Vec3 right = Normalised(Cross(forward, up));
    return {right, up, {-forward.x, -forward.y, -forward.z}};
}

float InverseAttenuation(float distance, float ref, float rolloff)
{
    if (ref > 0.0f) {
        // With a reference of 1 and a rolloff of 1, a distance of 4 gives 1/4. Inside the
        // reference distance the gain exceeds 1 (2 at a distance of 0.5), and a denominator of 0
        // or less falls through to 1.
        const float denominator = ref + rolloff * (distance - ref);
        if (denominator > 0.0f) return ref / denominator;
    }
    return 1.0f;
}

float LinearAttenuation(float distance, float ref, float max, float rolloff)
{
    // Equal distances would divide by zero below.
    if (max == ref) return 1.0f;
    // With a reference of 10, a maximum of 110 and a rolloff of 1, a distance of 60 gives 0.5. A
    // rolloff above 1 can take this below 0; the minimum gain applied later lifts it again.
    return 1.0f - rolloff * (std::fmin(distance, max) - ref) / (max - ref);
}

float ExponentAttenuation(float distance, float ref, float rolloff)
{
    // A distance of 0 would raise 0 to a negative power and give infinity.
    if (distance > 0.0f && ref > 0.0f) {
        return static_cast<float>(std::pow(static_cast<double>(distance) / static_cast<double>(ref),
                                           -static_cast<double>(rolloff)));
    }
    return 1.0f;
}

float DistanceAttenuation(const MixerSource* source, float distance)
{
    const float ref = source->referenceDistance;
    const float max = source->maxDistance;
    const float rolloff = source->rolloffFactor;
    // Only the clamped models use this value, and they return 1 first when the reference lies
    // beyond the maximum, where the range is empty.
    const float clamped = std::fmin(std::fmax(distance, ref), max);
    switch (source->distanceModel) {
    case AL_INVERSE_DISTANCE: return InverseAttenuation(distance, ref, rolloff);
    case AL_INVERSE_DISTANCE_CLAMPED: return ref > max ? 1.0f : InverseAttenuation(clamped, ref, rolloff);
    case AL_LINEAR_DISTANCE: return LinearAttenuation(distance, ref, max, rolloff);
    case AL_LINEAR_DISTANCE_CLAMPED: return ref > max ? 1.0f : LinearAttenuation(clamped, ref, max, rolloff);
    case AL_EXPONENT_DISTANCE: return ExponentAttenuation(distance, ref, rolloff);
    case AL_EXPONENT_DISTANCE_CLAMPED: return ref > max ? 1.0f : ExponentAttenuation(clamped, ref, rolloff);
    // SetIntParameter stores whatever model it is given, so a value outside these cases ends here
    // and means no attenuation.
    default: return 1.0f;
    }
}

// The cone angles are used as set (not halved). Equal inner and outer angles
// give 1 at or inside them and the outer gain beyond, without dividing by 0.
float ConeGain(const MixerSource* source, Vec3 direction, Vec3 toListener)
{
    float angle = 90.0f;
    if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        const float cosine = std::fmax(-1.0f, std::fmin(1.0f, Dot(direction, toListener)));
        angle = static_cast<float>(std::acos(cosine) * 180.0 / kPi);
    }
    const float inner = source->coneInnerAngle;
    const float outer = source->coneOuterAngle;
    if (angle > outer) return source->coneOuterGain;
    if (inner <= angle && angle <= outer && outer > inner) {
        // Linear between the two angles: with inner 60, outer 120 and an outer gain of 0.2, an
        // angle of 90 gives 1 + 0.5 * -0.8 = 0.6.
        return 1.0f + (angle - inner) / (outer - inner) * (source->coneOuterGain - 1.0f);
    }
    return 1.0f;
}

// A velocity along the line to the listener, kept inside (-L, L) so that the
// factor's denominator stays positive.
float ClampToSpeed(float velocity, float limit)
{
    if (velocity >= limit) return limit - 1.0f;
    if (velocity <= -limit) return 1.0f - limit;
    return velocity;
}

float DopplerFactor(const MixerSource* source, const ALCcontext* context, Vec3 sourceVelocity,
                    Vec3 listenerVelocity, Vec3 toListener)
{
    const float factor = source->dopplerFactor * context->dopplerFactor;
    // Either factor at 0 switches doppler off, and has to be caught before the division by factor.
    if (factor == 0.0f) return 1.0f;
    const float speed = context->speedOfSound * context->dopplerVelocity;
    // The velocity at which factor times velocity equals the speed of sound, where the denominator
    // below would reach 0.
    const float limit = speed / factor;
    const float vs = ClampToSpeed(Dot(sourceVelocity, toListener), limit);
    const float vl = ClampToSpeed(Dot(listenerVelocity, toListener), limit);
    // Positive velocities point from source to listener. A source approaching at 34 with a speed
    // of 340 and a factor of 1 gives 340 / 306, about 1.11, so it plays faster; a listener moving
    // the same way lowers the result.
    return (speed - factor * vl) / (speed - factor * vs);
}

}  // namespace

void ALu_SetupPanning(ALCdevice_struct* device)
{
    // The "layout" text and the "stereodup" and "scalemix" flags of the
    // configuration always read as their defaults (no layout, off, off), so the
    // built-in layouts below apply unchanged.
    std::memset(device->panning, 0, sizeof(device->panning));
    const Layout* layout = LayoutOf(device->format);
    // An unknown format leaves the table zeroed and the channel fields as they were.
    if (!layout) return;
    device->channelCount = layout->channels;
    for (int32_t ch = 0; ch < layout->channels; ++ch) device->channelSpeaker[ch] = layout->channelSpeaker[ch];
    for (int b = 0; b < kPanningBuckets; ++b) FillBucket(device->panning[b], *layout, BucketAngle(b));
}

int ALu_PanningBucket(float x, float z)
{
    const float ax = std::fabs(x);
    const float sum = ax + std::fabs(z);
    int b = 0;
    // The 0.5 rounds to the nearest bucket. A sum of 0 makes this NaN, which the range test
    // rejects.
    const float scaled = 128.0f * ax / sum + 0.5f;
    // A zero (or not finite) sum leaves the source ahead.
    if (sum > 0.0f && scaled >= 0.0f && scaled <= 129.0f) b = static_cast<int>(scaled);
    // Mirrors the front quarter to the back, then the right half to the left: x = 1, z = 1 goes
    // from 64 to 192, and x = -1, z = 1 on to 320.
    if (z > 0.0f) b = 256 - b;
    if (x < 0.0f) b = 512 - b;
    // A source just left of straight ahead comes out as 512, which is bucket 0 again.
    return b % 512;
}

MixerGainSet ALu_ComputeSourceGains(const MixerSource* source, const ALCcontext* context,
                                    const ALCdevice_struct* device, float gain)
{
    MixerGainSet set;
    Vec3 position = Load(source->position);
    Vec3 velocity = Load(source->velocity);
    Vec3 direction = Load(source->direction);
    Vec3 listenerVelocity = {0.0f, 0.0f, 0.0f};
    // A relative source is already in listener space. The listener's velocity stays 0 for it, so
    // only its own movement shifts its pitch.
    if (!source->relative) {
        const ListenerBasis basis = BasisOf(context);
        const Vec3 listenerPosition = Load(context->listenerPosition);
        position = basis.Express({position.x - listenerPosition.x, position.y - listenerPosition.y,
                                  position.z - listenerPosition.z});
        velocity = basis.Express(velocity);
        direction = basis.Express(direction);
        listenerVelocity = basis.Express(Load(context->listenerVelocity));
    }
    // The listener sits at the origin here. A source exactly there gives a zero vector, so both
    // projected velocities are 0 and doppler is 1.
    const Vec3 toListener = Normalised({-position.x, -position.y, -position.z});
    direction = Normalised(direction);
    const float distance = Length(position);

    const float attenuation = DistanceAttenuation(source, distance);
    const float cone = ConeGain(source, direction, toListener);
    // The maximum is applied before the minimum, so the minimum wins if they cross. The listener
    // gain comes after both and can take the result outside them: 0.3 after the limits becomes
    // 0.15 with a listener gain of 0.5.
    float g = std::fmin(attenuation * gain * cone, source->maxGain);
    g = std::fmax(g, source->minGain) * context->listenerGain;

    const int32_t channels = device->channelCount < 0                  ? 0
                             : device->channelCount > kMixerMaxChannels ? kMixerMaxChannels
                                                                        : device->channelCount;
    // Unpanned sources still get distance, cone and limits; only the direction and doppler are
    // left out.
    if (source->unpanned) {
        for (int32_t ch = 0; ch < channels; ++ch) set.gains[ch] = g;
        set.doppler = 1.0f;
        return set;
    }
    set.doppler = DopplerFactor(source, context, velocity, listenerVelocity, toListener);

    float x = position.x;
    float z = position.z;
    // Beyond the reference distance this gives a unit direction; inside it the vector shrinks
    // toward 0 at the listener. Both parts are divided alike, so the bucket does not change.
    const float scale = std::fmax(distance, source->referenceDistance);
    if (scale > 0.0f) {
        x /= scale;
        z /= scale;
    }
    const int bucket = ALu_PanningBucket(x, z);
    // How far the sound leans on its direction. In stereo, a source 5 to the right with a
    // reference of 10 has a spread of 0.5, so right gets 0.5 + 0.5 * 0.707 = 0.85 and left 0.35.
    // One straight overhead has 0 and plays evenly.
    const float spread = std::fmin(std::sqrt(x * x + z * z), 1.0f);
    // Equal gains whose squares add up to 1 over the channels.
    const float ambient = channels > 0 ? 1.0f / std::sqrt(static_cast<float>(channels)) : 0.0f;
    for (int32_t ch = 0; ch < channels; ++ch) {
        const int32_t speaker = device->channelSpeaker[ch];
        // FillBucket writes no gain for this speaker, so it takes the overall gain directly.
        if (speaker == kSpeakerLowFrequency) {
            set.gains[ch] = g;
        } else if (speaker >= 0 && speaker < kMixerMaxChannels) {
            set.gains[ch] = (spread * device->panning[bucket][speaker] + (1.0f - spread) * ambient) * g;
        }
    }
    return set;
}
