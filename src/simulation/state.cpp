// Saving, loading and checksumming the round's state: every value written one by one into a flat buffer, so
// the bytes hold no padding and the same state always gives the same bytes.
#include "simulation/state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace simulation {

namespace {

// The first value written and the first compared on loading, so a buffer that starts otherwise is
// refused before any field of the round is overwritten.
constexpr std::uint32_t StateMagic = 0x534b5331;  // "SKS1"

// A sighting's fields before its lists, copied as one run of bytes.
static_assert(std::has_unique_object_representations_v<Sighting>, "a sighting is saved as its bytes");
// Everything from opponentY to rowLive: 8 bytes, then two rows of 14 sixteen-bit values, 64 bytes
// in all. A field added after `bullets` would not be saved by this run.
constexpr std::size_t SightingHead = offsetof(Sighting, bullets);

// Writes into a buffer sized beforehand by a Sizer that went through the same fields, so a save is one
// allocation at most and a run of plain copies.
class Sizer {
  public:
    // Only the type counts here, so a value must reach Sizer and Writer with the same type or the
    // buffer's size would be wrong.
    template <typename T>
    void Put(T) {
        size_ += sizeof(T);
    }
    template <typename T>
    void PutArray(const T*, std::size_t count) {
        size_ += sizeof(T) * count;
    }
    void PutHead(const Sighting&) { size_ += SightingHead; }
    std::size_t Size() const { return size_; }

  private:
    std::size_t size_ = 0;
};

// Nothing here checks for the buffer's end: each write relies on the Sizer pass having counted the
// same fields and list lengths.
class Writer {
  public:
    explicit Writer(std::uint8_t* at) : at_(at) {}

    template <typename T>
    void Put(T value) {
        // Doubles pass here but not in PutArray, since equal doubles may differ in their bits (0.0
        // and -0.0). Structs must go field by field or through PutArray.
        static_assert(std::is_arithmetic_v<T>);
        Bytes(&value, sizeof value);
    }
    template <typename T>
    void PutArray(const T* values, std::size_t count) {
        static_assert(std::has_unique_object_representations_v<T>, "only types without padding are copied");
        Bytes(values, sizeof(T) * count);
    }
    void PutHead(const Sighting& s) { Bytes(&s, SightingHead); }

  private:
    void Bytes(const void* data, std::size_t size) {
        if (size == 0) return;  // an empty list's data may be null, which memcpy must not see
        std::memcpy(at_, data, size);
        at_ += size;
    }
    std::uint8_t* at_;
};

// Reads in the order the Writer wrote. A read that does not fit returns false and leaves both its
// target and the position unchanged, so callers can chain reads with && and stop at the first
// failure.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        return Bytes(&value, sizeof value);
    }
    template <typename T>
    bool GetArray(T* values, std::size_t count) {
        static_assert(std::has_unique_object_representations_v<T>);
        return Bytes(values, sizeof(T) * count);
    }
    bool GetHead(Sighting& s) { return Bytes(&s, SightingHead); }
    // A count written before a list, refused above `most`.
    bool GetCount(std::size_t& count, std::size_t most) {
        std::uint32_t value = 0;
        if (!Get(value) || value > most) return false;
        count = value;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    bool Bytes(void* data, std::size_t size) {
        if (size == 0) return true;  // an empty list's data may be null, which memcpy must not see
        // The position never passes the end, so this subtraction cannot wrap, whereas adding
        // `size` to the position could.
        if (bytes_.size() - at_ < size) return false;
        std::memcpy(data, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Lists in the state stay far below this; a count above it is not one of ours.
constexpr std::size_t MostInList = 1 << 16;

// Both directions share one description of each record: `io` is a Writer or a Reader, `v` the field.
template <typename IO, typename P>
bool PlayerFields(IO& io, P& p) {
    // The order of this chain is the order of the bytes. Put always answers true, so saving goes
    // through the whole chain, while loading stops at the first field that does not fit. The
    // bullets are not here because a list needs its count first.
    return io(p.pilot) && io(p.x) && io(p.y) && io(p.planeSprite) && io(p.frameWidth) && io(p.frameHeight) &&
           io(p.animationFrame) && io(p.speed) && io(p.animationDelay) && io(p.portraitSprite) &&
           io(p.portraitX) && io(p.roundHits) && io(p.roundsWon) && io(p.intensity) && io(p.bulletSpeed) &&
           io(p.fireCooldown) && io(p.bulletSprite) && io(p.bulletSpawnX);
}

template <typename IO, typename C>
bool ClockFields(IO& io, C& c) {
    return io(c.roundRunning) && io(c.roundDuration) && io(c.roundStartTime) && io(c.remainingTime) &&
           io(c.alarmStage) && io(c.frame);
}

template <typename IO, typename W>
bool WorldFields(IO& io, W& w) {
    return io(w.asteroidsEnabled) && io(w.enemyCraftEnabled) && io(w.asteroidCountdown) &&
           io(w.roundBackground);
}

template <typename IO, typename S>
bool SpanFields(IO& io, S& s) {
    return io(s.first) && io(s.last);
}

// The readiness flag, the position count and the two arrays of that length are handled by
// SavePilot and LoadPilot, because the count must be checked before the arrays are filled.
template <typename IO, typename T>
bool TableFields(IO& io, T& t) {
    return io(t.shotOffset) && SpanFields(io, t.hitsOpponent) && SpanFields(io, t.hitsUs) &&
           SpanFields(io, t.blockReach) && SpanFields(io, t.asteroidReach) && SpanFields(io, t.craftReach) &&
           io(t.asteroidWidth) && io(t.craftWidth) && io(t.craftLowest) && io(t.planeWidth) &&
           io(t.bulletWidth);
}

template <typename IO, typename P>
bool PilotFields(IO& io, P& p) {
    return io(p.frame) && io(p.lastShotSeen) && io(p.digLane) && io(p.aimError) && io(p.spellEnd) &&
           io(p.lapse) && io(p.hitsSeen) && io(p.lastScore);
}

// Lets the field lists drive a Sizer or a Writer. T is deduced from the field itself, so a field
// takes as many bytes as its declared type.
template <typename Out>
struct Put {
    Out& w;
    template <typename T>
    bool operator()(const T& value) {
        w.Put(value);
        return true;
    }
};

struct Get {
    Reader& r;
    template <typename T>
    bool operator()(T& value) {
        return r.Get(value);
    }
};

// The frames of a pilot's memory a later frame can still read: full sightings of its reaction time, and
// the opponent's height a further look back (the lead is judged over 16 frames).
struct Window {
    std::int64_t firstSighting;
    std::int64_t firstHeight;
    std::int64_t end;
};

// Frame 100 with a reaction of 30 gives heights from 54 to 69 and full sightings from 70 to 99: 46
// frames, which fit the 48 slots without sharing one. Early in a round both starts are held at 0,
// so there may be no height-only frames.
Window WindowOf(const ComputerPilot& pilot, PilotKind kind) {
    const std::int64_t reaction = LevelOf(kind).reactionFrames;
    const std::int64_t end = pilot.frame;
    return {std::max<std::int64_t>(0, end - reaction), std::max<std::int64_t>(0, end - reaction - 16), end};
}

// The sightings form a ring: frame 100 lies in slot 4, where frame 52 was before. The frame must
// not be negative, as its remainder would be too.
const Sighting& SightingOf(const ComputerPilot& pilot, std::int64_t frame) {
    return pilot.seen[static_cast<std::size_t>(frame % SightingHistory)];
}

// The frame count goes out with the first fields because LoadPilot needs it to work out the same
// window. The window is not stored; it follows from that count and the pilot's kind.
template <typename Out>
void SavePilot(Out& w, const ComputerPilot& pilot, PilotKind kind) {
    Put<Out> put{w};
    PilotFields(put, pilot);
    w.PutArray(pilot.shotFrame.data(), pilot.shotFrame.size());
    w.PutArray(pilot.shotNoticed.data(), pilot.shotNoticed.size());
    const PilotTables& t = pilot.tables;
    w.Put(static_cast<std::uint8_t>(t.ready ? 1 : 0));
    w.Put(static_cast<std::int32_t>(t.positionCount));
    w.PutArray(t.positions.data(), static_cast<std::size_t>(t.positionCount));
    w.PutArray(t.rowsOfPosition.data(), static_cast<std::size_t>(t.positionCount));
    TableFields(put, t);
    const Window window = WindowOf(pilot, kind);
    for (std::int64_t frame = window.firstHeight; frame < window.firstSighting; ++frame)
        w.Put(SightingOf(pilot, frame).opponentY);
    for (std::int64_t frame = window.firstSighting; frame < window.end; ++frame) {
        const Sighting& s = SightingOf(pilot, frame);
        w.PutHead(s);
        w.PutArray(s.bullets.data(), s.bulletCount);
        w.PutArray(s.obstacles.data(), s.obstacleCount);
    }
}

// Must be given the kind the memory was saved with, since the kind's reaction time decides how
// many sightings are read. On failure the pilot may be partly overwritten.
bool LoadPilot(Reader& r, ComputerPilot& pilot, PilotKind kind) {
    Get get{r};
    if (!PilotFields(get, pilot) || !r.GetArray(pilot.shotFrame.data(), pilot.shotFrame.size()) ||
        !r.GetArray(pilot.shotNoticed.data(), pilot.shotNoticed.size())) {
        return false;
    }
    PilotTables& t = pilot.tables;
    // Clears the entries past the saved position count, which the buffer does not hold.
    t = PilotTables{};
    std::uint8_t ready = 0;
    std::int32_t positions = 0;
    // The count is checked before the arrays are read, because it sets how much is copied into
    // arrays of MaxPositions entries.
    if (!r.Get(ready) || !r.Get(positions) || positions < 0 || positions > MaxPositions) return false;
    t.ready = ready != 0;
    t.positionCount = positions;
    if (!r.GetArray(t.positions.data(), static_cast<std::size_t>(positions)) ||
        !r.GetArray(t.rowsOfPosition.data(), static_cast<std::size_t>(positions)) || !TableFields(get, t)) {
        return false;
    }
    if (pilot.frame < 0) return false;
    const Window window = WindowOf(pilot, kind);
    for (std::int64_t frame = window.firstHeight; frame < window.firstSighting; ++frame) {
        // Only the height is replaced; the slot's other fields keep whatever they held before.
        if (!r.Get(pilot.seen[static_cast<std::size_t>(frame % SightingHistory)].opponentY)) return false;
    }
    for (std::int64_t frame = window.firstSighting; frame < window.end; ++frame) {
        // Only the counted entries are ever read, so the rest is left as it is.
        Sighting& s = pilot.seen[static_cast<std::size_t>(frame % SightingHistory)];
        // The head brings the two counts, so the order of this chain matters: they are held to the
        // arrays' sizes before they decide how much is copied.
        if (!r.GetHead(s) || s.bulletCount > MaxSeenBullets || s.obstacleCount > MaxSeenObstacles ||
            !r.GetArray(s.bullets.data(), s.bulletCount) ||
            !r.GetArray(s.obstacles.data(), s.obstacleCount)) {
            return false;
        }
    }
    return true;
}

template <typename Out, typename T>
void SaveList(Out& w, const std::vector<T>& list) {
    w.Put(static_cast<std::uint32_t>(list.size()));
    w.PutArray(list.data(), list.size());
}

// The count is refused above MostInList before the resize, so a bad one cannot ask for a huge
// allocation.
template <typename T>
bool LoadList(Reader& r, std::vector<T>& list) {
    std::size_t count = 0;
    if (!r.GetCount(count, MostInList)) return false;
    list.resize(count);
    return r.GetArray(list.data(), count);
}

// Runs once with a Sizer and once with a Writer. LoadState reads the same sequence by hand, so a
// value added or moved here must be added or moved there too.
template <typename Out>
void SaveFields(Out& w, const RoundSimulation& sim) {
    Put<Out> put{w};
    w.Put(StateMagic);
    for (const Player* player : {&sim.world.left, &sim.world.right}) {
        PlayerFields(put, *player);
        SaveList(w, player->bullets);
    }
    // The nested arrays lie end to end, so the grid goes out column by column as one run: 224
    // cells of 20 bytes, 4480 bytes.
    w.PutArray(&sim.world.blocks[0][0], static_cast<std::size_t>(GridColumns) * GridRows);
    SaveList(w, sim.world.asteroids);
    // A craft holds 9 bytes of values but is padded to 12 in memory, so its fields are written one
    // at a time instead of through SaveList.
    w.Put(static_cast<std::uint32_t>(sim.world.enemyCraft.size()));
    for (const EnemyCraft& craft : sim.world.enemyCraft) {
        w.Put(craft.x);
        w.Put(craft.y);
        w.Put(craft.movingUp);
    }
    WorldFields(put, sim.world);
    ClockFields(put, sim.clock);
    w.Put(sim.random.state);
    for (std::size_t side = 0; side < 2; ++side) {
        const PilotKind kind = sim.computer.kinds[side];
        // The kind comes before the memory because loading needs it to know whether a memory
        // follows and how long its window is. A person's side takes this one byte only.
        w.Put(static_cast<std::uint8_t>(kind));
        if (kind != PilotKind::Human) SavePilot(w, sim.computer.pilots[side], kind);
    }
}

}  // namespace

// The first pass adds up the size, the second writes. `bytes` is replaced, and a buffer kept
// between saves is allocated again only when the state outgrows its capacity.
void SaveState(const RoundSimulation& sim, std::vector<std::uint8_t>& bytes) {
    Sizer sizer;
    SaveFields(sizer, sim);
    bytes.resize(sizer.Size());
    Writer writer(bytes.data());
    SaveFields(writer, sim);
}

// Fields are stored in `sim` as they are read, so after a false return it may hold a mix of old
// and loaded values.
bool LoadState(RoundSimulation& sim, std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    Get get{r};
    std::uint32_t magic = 0;
    if (!r.Get(magic) || magic != StateMagic) return false;
    for (Player* player : {&sim.world.left, &sim.world.right}) {
        if (!PlayerFields(get, *player) || !LoadList(r, player->bullets)) return false;
    }
    if (!r.GetArray(&sim.world.blocks[0][0], static_cast<std::size_t>(GridColumns) * GridRows) ||
        !LoadList(r, sim.world.asteroids)) {
        return false;
    }
    std::size_t crafts = 0;
    if (!r.GetCount(crafts, MostInList)) return false;
    sim.world.enemyCraft.resize(crafts);
    for (EnemyCraft& craft : sim.world.enemyCraft) {
        if (!r.Get(craft.x) || !r.Get(craft.y) || !r.Get(craft.movingUp)) return false;
    }
    if (!WorldFields(get, sim.world) || !ClockFields(get, sim.clock) || !r.Get(sim.random.state))
        return false;
    for (std::size_t side = 0; side < 2; ++side) {
        std::uint8_t kind = 0;
        // Checked before the cast, so that only 0 to 4 become a PilotKind.
        if (!r.Get(kind) || kind >= PilotKindCount) return false;
        sim.computer.kinds[side] = static_cast<PilotKind>(kind);
        // For a person's side the pilot memory already in `sim` stays as it was.
        if (kind != 0 && !LoadPilot(r, sim.computer.pilots[side], static_cast<PilotKind>(kind))) return false;
    }
    // Bytes left over mean the buffer does not match this layout, so it is refused too.
    return r.AtEnd();
}

// The length goes into the starting value, so buffers that differ only in their number of trailing
// zeros start apart. Words are read in the machine's own byte order.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    // FNV-1a over 64-bit words, then a final mix so that every input bit reaches every output bit.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ bytes.size();
    std::size_t at = 0;
    // A buffer of 20 bytes takes two whole words here and its last 4 bytes one by one below.
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        // A multiplication carries changes only towards the high bits; this shift brings them back
        // down before the next word.
        hash ^= hash >> 29;
    }
    for (; at < bytes.size(); ++at) hash = (hash ^ bytes[at]) * 0x100000001b3ull;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

}  // namespace simulation
