/*
 * Runs the assembled replay routine on an emulated Z80 and compares the sound chips' registers
 * with the frames expected for each tick. Each replay function begins with a fresh memory plan and
 * machine, loads the routine and its data, starts the song or effect, then repeats three steps:
 * call the tick entry, take the mark for a shape write, compare. Song data is reserved first
 * because it stays at its own addresses; the rest is fitted around it. A setup without room ends
 * as does_not_fit, and the first fault or differing register ends the run.
 */
#include "replayer/replayer_run.h"

#include <algorithm>
#include <optional>

#include "check/module_memory.h"
#include "replayer/z80_machine.h"
#include "zblplay_image.inc"

namespace convzbl::testing {

using namespace convzbl::zblplay;

void TickCost::add(uint64_t tstates) {
  ++ticks;
  total += tstates;
  worst = std::max(worst, tstates);
}

// Counts and totals add up, but the worst tick is the greater of the two: 2 ticks with worst 200
// and 1 tick with worst 250 give 3 ticks with worst 250.
void TickCost::add(const TickCost& other) {
  ticks += other.ticks;
  total += other.total;
  worst = std::max(worst, other.worst);
}

std::size_t routine_size() {
  return sizeof kZblImage;
}

// Adds up the T-states of each label's code, taken to reach from its address to the next label's,
// or to the profile's end for the last one. That needs kZblLabels in rising address order. Index 0
// of the profile is the image's first byte. Labels without any time are left out, as is the
// earlier of two labels at one address, and the costliest comes first.
std::vector<std::pair<std::string, uint64_t>> profile_by_label(const CodeProfile& profile) {
  std::vector<std::pair<std::string, uint64_t>> sums;
  const std::size_t labels = std::size(kZblLabels);
  for (std::size_t i = 0; i < labels; ++i) {
    const std::size_t first = kZblLabels[i].address - kZblImageOrigin;
    const std::size_t end =
        i + 1 < labels ? kZblLabels[i + 1].address - kZblImageOrigin : profile.size();
    uint64_t sum = 0;
    for (std::size_t at = first; at < end && at < profile.size(); ++at) sum += profile[at];
    if (sum > 0) sums.push_back({kZblLabels[i].name, sum});
  }
  std::sort(sums.begin(), sums.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  return sums;
}

namespace {

constexpr uint32_t kPage = 0x100;
// Kept free: the SCC+ window and the stack the machine calls with.
constexpr uint32_t kSccWindow = 0xB800, kSccWindowEnd = 0xB900;
constexpr uint32_t kStackArea = 0xFE00;
// Zeros after each sample file, for reads past its end.
constexpr uint32_t kSamplePadding = 64;

// Free memory, handed out first fit.
class MemoryPlan {
 public:
  MemoryPlan() {
    reserve(kSccWindow, kSccWindowEnd);
    reserve(kStackArea, 0x10000);
  }
  // Ranges are half-open. They are kept in 32 bits because the end of memory, 0x10000, does not
  // fit in 16.
  void reserve(uint32_t first, uint32_t end) { used_.push_back({first, end}); }
  // Starts at address 0 and, on a clash, jumps to the end of the clashing range rounded up to
  // align; that end lies above the current address, so the search finishes. With 0x0000 to 0xA000
  // reserved, 0x2000 bytes at align 0x100 move to 0xA000, clash there with the window at 0xB800,
  // and land at 0xB900. The block found is reserved at once.
  std::optional<uint16_t> place(uint32_t size, uint32_t align) {
    for (uint32_t at = 0; at + size <= 0x10000;) {
      const auto clash = std::find_if(used_.begin(), used_.end(), [&](const auto& range) {
        return at < range.second && range.first < at + size;
      });
      if (clash == used_.end()) {
        reserve(at, at + size);
        return uint16_t(at);
      }
      at = (clash->second + align - 1) / align * align;
    }
    return std::nullopt;
  }

 private:
  std::vector<std::pair<uint32_t, uint32_t>> used_;
};

// Sizes 1 and 0x100 both give 0x100, and 0x101 gives 0x200.
uint32_t rounded_to_page(uint32_t size) {
  return (size + kPage - 1) / kPage * kPage;
}

// The routine and its RAM block in one machine.
struct Player {
  Z80Machine machine;
  uint16_t code = 0, ram = 0;

  // Turns an address as assembled into the one where the routine was loaded, by keeping its
  // distance from the image's origin.
  uint16_t entry(uint16_t assembled) const { return uint16_t(assembled - kZblImageOrigin + code); }
  int64_t call(uint16_t assembled, const Z80Registers& r = {}) {
    return machine.call(entry(assembled), r);
  }
};

// Places the routine and its RAM block, moved to the pages the plan gives them.
bool install_routine(MemoryPlan& plan, Player& player) {
  // Both blocks start on a page boundary, so the low bytes of addresses in the routine stay right
  // and only the listed high bytes need patching.
  const auto code = plan.place(rounded_to_page(sizeof kZblImage), kPage);
  const auto ram = plan.place(rounded_to_page(kZblRamSize), kPage);
  if (!code || !ram) return false;
  player.code = *code;
  player.ram = *ram;
  std::vector<uint8_t> bytes(std::begin(kZblImage), std::end(kZblImage));
  // Adds the distance moved, counted in pages and wrapped to 8 bits. Moved from 0x4000 to 0x1200
  // the distance is -0x2E, and a high byte of 0x41 becomes 0x13.
  for (uint16_t at : kZblCodeHighBytes)
    bytes[at] = uint8_t(bytes[at] + ((*code - kZblImageOrigin) >> 8));
  // The RAM block moves by a distance of its own, so references to it have a separate list.
  for (uint16_t at : kZblRamHighBytes)
    bytes[at] = uint8_t(bytes[at] + ((*ram - kZblImageRam) >> 8));
  player.machine.load(*code, bytes);
  player.machine.allow_writes(*ram, uint32_t(*ram) + kZblRamSize);
  return true;
}

struct LoadedSong {
  uint16_t song_data = 0, waves = 0, sample_table = 0;
};

// The song data at its own addresses, everything else where there is room.
std::optional<std::string> load_song(const ModuleImage& image, const SampleFiles& samples,
                                     MemoryPlan& plan, Player& player, LoadedSong& loaded) {
  const ModuleLabel* position = image.find_label("position");
  const ModuleLabel* waves = image.find_label("sccwaves");
  if (position == nullptr || waves == nullptr) return "the module has no position or sccwaves";
  const ModuleFile& data = image.files[std::size_t(position->file)];
  // A file that ends exactly at 0xB800 or begins exactly at 0xB900 does not overlap the window and
  // passes.
  if (data.end() > kSccWindow && data.origin < kSccWindowEnd) return "song data covers the SCC+";
  if (data.end() > kStackArea) return "song data reaches the stack";
  // Must come before the first place() call, or the routine could be put on top of data that
  // cannot move.
  plan.reserve(data.origin, data.end());
  if (!install_routine(plan, player)) return "no room for the routine";
  player.machine.load(uint16_t(data.origin), data.bytes);
  loaded.song_data = uint16_t(position->address);

  const ModuleFile& wave_file = image.files[std::size_t(waves->file)];
  const uint32_t wave_offset = waves->address - wave_file.origin;
  // The block reaches at least one byte beyond the label, so its address lies inside the block
  // even when the file has no bytes there: an empty file with the label at its origin gets 1 byte.
  const uint32_t wave_bytes = std::max<uint32_t>(uint32_t(wave_file.bytes.size()), wave_offset + 1);
  const auto wave_block = plan.place(wave_bytes, 1);
  if (!wave_block) return "no room for the waveforms";
  player.machine.load(*wave_block, wave_file.bytes);
  loaded.waves = uint16_t(*wave_block + wave_offset);

  // Sixteen addresses of two bytes, low byte first; a sample that is absent keeps 0. Sample 3 at
  // 0x1234 puts 0x34 in byte 6 and 0x12 in byte 7.
  std::vector<uint8_t> table(32, 0);
  for (int j = 0; j < 16; ++j) {
    if (!samples[std::size_t(j)]) continue;
    std::vector<uint8_t> file = *samples[std::size_t(j)];
    // The padding becomes part of the placed block, so no later block can start right behind the
    // sample's last byte.
    file.resize(file.size() + kSamplePadding, 0);
    const auto at = plan.place(uint32_t(file.size()), 1);
    if (!at) return "no room for sample " + std::to_string(j);
    player.machine.load(*at, file);
    table[std::size_t(2 * j)] = uint8_t(*at & 0xFF);
    table[std::size_t(2 * j + 1)] = uint8_t(*at >> 8);
  }
  const auto table_at = plan.place(32, 1);
  if (!table_at) return "no room for the sample table";
  player.machine.load(*table_at, table);
  loaded.sample_table = *table_at;
  return std::nullopt;
}

struct LoadedBank {
  uint16_t address = 0;
  uint8_t scc_count = 0, psg_count = 0;
};

std::optional<std::string> load_bank(const ModuleImage& bank, const EffectStreams& effects,
                                     MemoryPlan& plan, Player& player, LoadedBank& loaded) {
  if (bank.files.size() != 1) return "the bank is not one file";
  // One byte more than the file holds is reserved, so the request is never for zero bytes. The
  // bank can go to any address.
  const auto at = plan.place(uint32_t(bank.files[0].bytes.size()) + 1, 1);
  if (!at) return "no room for the bank";
  player.machine.load(*at, bank.files[0].bytes);
  loaded = {*at, uint8_t(effects.scc.size()), uint8_t(effects.psg.size())};
  return std::nullopt;
}

// Which registers one comparison looks at.
struct RegisterMask {
  // Everything is compared unless switched off. An effect over a song uses two masks that divide
  // the registers between the two.
  std::array<bool, sizeof(SccRegisters)> scc;
  std::array<bool, 14> ay;
  bool shape_written = true;
  // The bits of AY register 7 to compare, since song and effect can each own some of them at the
  // same time.
  uint8_t mixer_bits = 0xFF;
  RegisterMask() {
    scc.fill(true);
    ay.fill(true);
  }
};

// Names a byte by its offset: five waveforms of 32 bytes, five periods of two bytes from 160, five
// volumes from 170, and the enable byte at 175. Offset 169 is the high byte of period 4.
std::string scc_register_name(std::size_t offset) {
  if (offset < 160) {
    return "SCC waveform " + std::to_string(offset / 32) + " byte " + std::to_string(offset % 32);
  }
  if (offset < 170) {
    return "SCC period " + std::to_string((offset - 160) / 2) + ((offset & 1) ? " high" : " low");
  }
  if (offset < 175) return "SCC volume " + std::to_string(offset - 170);
  return "SCC enable";
}

std::string value_pair(int expected, int played) {
  return ": decoder " + std::to_string(expected) + ", routine " + std::to_string(played);
}

// The first register the chips hold differently from the frame, or none.
std::optional<std::string> compare(const ChipFrame& expected, Z80Machine& machine,
                                   bool shape_written, const RegisterMask& mask) {
  // Both sides are read as plain bytes, in the order that scc_register_name() counts them. The SCC
  // goes first, so its differences are reported ahead of the AY's.
  const auto* want = reinterpret_cast<const uint8_t*>(&expected.scc);
  const auto* have = reinterpret_cast<const uint8_t*>(&machine.scc());
  for (std::size_t i = 0; i < sizeof(SccRegisters); ++i) {
    if (mask.scc[i] && want[i] != have[i]) {
      return scc_register_name(i) + value_pair(want[i], have[i]);
    }
  }
  for (std::size_t r = 0; r < 14; ++r) {
    // The AY keeps only these bits of each register.
    static constexpr uint8_t kWidths[14] = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F,
                                            0xFF, 0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F};
    const uint8_t bits = uint8_t(kWidths[r] & (r == 7 ? mask.mixer_bits : 0xFF));
    if (mask.ay[r] && (expected.ay[r] & bits) != (machine.ay()[r] & bits)) {
      return "AY register " + std::to_string(r) + value_pair(expected.ay[r], machine.ay()[r]);
    }
  }
  // Writing the shape register restarts the AY's envelope even with an unchanged value, so equal
  // registers alone would not reveal a missing or extra write.
  if (mask.shape_written && expected.ay_shape_written != shape_written) {
    return std::string("AY shape write") + value_pair(expected.ay_shape_written, shape_written);
  }
  return std::nullopt;
}

ReplayProof does_not_fit(const std::string& why) {
  return {ReplayVerdict::does_not_fit, why, {}, {}};
}

ReplayProof differs(uint32_t tick, const std::string& what, TickCost cost) {
  return {ReplayVerdict::differs, "tick " + std::to_string(tick) + ": " + what, cost, {}};
}

// One zbl_tick: the fault when it did not return or wrote to memory outside its RAM block.
std::optional<std::string> tick(Player& player, TickCost& cost) {
  // A negative result stands for a call that did not return. A tick that does return is added to
  // the cost before its writes are checked.
  const int64_t tstates = player.call(k_zbl_tick);
  if (tstates < 0) return "zbl_tick does not return";
  cost.add(uint64_t(tstates));
  if (player.machine.stray_write() >= 0) {
    return "the routine writes outside its RAM block at " +
           hex_address(uint32_t(player.machine.stray_write()));
  }
  return std::nullopt;
}

void start_song(Player& player, const LoadedSong& song) {
  player.call(k_zbl_init, {0, song.sample_table, song.waves, song.song_data});
}

void start_bank(Player& player, const LoadedBank& bank) {
  // Both counts share one 16-bit value, SCC in the high byte: 3 SCC and 2 PSG effects give 0x0302.
  player.call(k_zbl_sfx_init, {0, uint16_t(bank.scc_count << 8 | bank.psg_count), 0, bank.address});
}

void start_effect(Player& player, bool scc, int index) {
  // Bit 7 selects the PSG effects: index 2 is passed as 0x02 for the SCC and as 0x82 for the PSG.
  player.call(k_zbl_start_effect, {uint8_t(scc ? index : 0x80 | index), 0, 0, 0});
}

// The registers an effect has taken by tick i of its frames: the noise period and the
// envelope from the first tick that uses them.
struct EffectClaim {
  bool noise = false, envelope = false;
  // Call it for each tick in order, before that tick is compared. A claim once set stays set, even
  // when later ticks no longer use the register. Bit 4 of a volume puts the channel under the
  // envelope.
  void update(const EffectTick& t) {
    noise = noise || t.noise_on;
    envelope = envelope || (t.volume & 16) || t.shape_written || t.envelope_period != 0;
  }
};

}  // namespace

ReplayProof replay_song(const ModuleImage& image, const SampleFiles& samples,
                        const ChipFrames& frames, CodeProfile* profile,
                        CodeProfile* worst_tick_profile) {
  MemoryPlan plan;
  Player player;
  LoadedSong song;
  if (const auto why = load_song(image, samples, plan, player, song)) return does_not_fit(*why);
  start_song(player, song);
  const bool profiled = profile != nullptr || worst_tick_profile != nullptr;
  std::vector<uint64_t> by_address(profiled ? 0x10000 : 0);
  if (profiled) player.machine.count_tstates_by_address(&by_address);
  // The routine's counts before each tick, so the worst tick's own can be taken apart.
  CodeProfile before(worst_tick_profile != nullptr ? sizeof kZblImage : 0);
  ReplayProof proof;
  for (uint32_t t = 0; t < frames.frames.size(); ++t) {
    const uint64_t worst_so_far = proof.cost.worst;
    // Without a worst-tick profile the copy is empty, and this loop does nothing.
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = by_address[player.code + i];
    if (const auto fault = tick(player, proof.cost)) return differs(t, *fault, proof.cost);
    // The worst cost was read before the tick, which may raise it. Only a strictly dearer tick
    // replaces the profile, so the first of equals is kept. A byte's share is its growth in this
    // tick: 1000 before and 1040 after give 40.
    if (worst_tick_profile != nullptr && proof.cost.worst > worst_so_far) {
      worst_tick_profile->assign(sizeof kZblImage, 0);
      for (std::size_t i = 0; i < before.size(); ++i) {
        (*worst_tick_profile)[i] = by_address[player.code + i] - before[i];
      }
    }
    const bool written = player.machine.take_shape_written();
    if (const auto what = compare(frames.frames[t], player.machine, written, {})) {
      return differs(t, *what, proof.cost);
    }
  }
  // Counting ends before the loop is played again, so the profile covers just the compared ticks.
  if (profiled) player.machine.count_tstates_by_address(nullptr);
  if (profile != nullptr) {
    profile->assign(sizeof kZblImage, 0);
    for (std::size_t i = 0; i < sizeof kZblImage; ++i) (*profile)[i] += by_address[player.code + i];
  }
  // The loop once more: the routine must keep playing without a fault.
  const uint32_t loop_ticks =
      frames.loop_frame ? uint32_t(frames.frames.size()) - *frames.loop_frame : 0;
  // These ticks are checked for faults only, not against frames, and their cost is kept apart.
  // With 1000 frames and loop frame 200, 800 more ticks run; a song without a loop runs none.
  for (uint32_t t = 0; t < std::min<uint32_t>(loop_ticks, 4096); ++t) {
    if (const auto fault = tick(player, proof.loop_cost)) {
      return differs(uint32_t(frames.frames.size()) + t, *fault, proof.cost);
    }
  }
  return proof;
}

ReplayProof replay_effect(const ModuleImage& bank, const EffectStreams& effects, bool scc,
                          int index) {
  MemoryPlan plan;
  Player player;
  LoadedBank loaded;
  if (!install_routine(plan, player)) return does_not_fit("no room for the routine");
  if (const auto why = load_bank(bank, effects, plan, player, loaded)) return does_not_fit(*why);
  // No song is started here. The check after the effect's end expects the silence of a stopped
  // player.
  player.call(k_zbl_stop);
  start_bank(player, loaded);
  start_effect(player, scc, index);
  const Effect& effect = (scc ? effects.scc : effects.psg)[std::size_t(index)];
  const ChipFrames frames = effect_chip_frames(effect, effects.waves, scc);
  ReplayProof proof;
  EffectClaim claim;
  // Runs one tick more than the effect has frames: with 3 frames, ticks 0 to 2 are compared with
  // them and tick 3 with the state left behind.
  for (uint32_t t = 0; t <= frames.frames.size(); ++t) {
    if (const auto fault = tick(player, proof.cost)) return differs(t, *fault, proof.cost);
    const bool written = player.machine.take_shape_written();
    if (t == frames.frames.size()) {
      // Ended: the channel plays the stopped song again, silence; an envelope the effect took
      // goes back with the song's shape written.
      ChipFrame stopped;
      stopped.scc.enable = 0x1F;
      // Bits 0 to 5 are set, which turns tone and noise off on all three AY channels.
      stopped.ay[7] = 0xBF;
      stopped.ay_shape_written = claim.envelope;
      // An envelope the effect never took is not written back, so the shape register must still
      // hold the last frame's value. An effect without frames has no such value.
      if (!claim.envelope && !frames.frames.empty()) stopped.ay[13] = frames.frames.back().ay[13];
      if (const auto what = compare(stopped, player.machine, written, {})) {
        return differs(t, "after the end, " + *what, proof.cost);
      }
      break;
    }
    if (!scc) claim.update(effect.ticks[t]);
    if (const auto what = compare(frames.frames[t], player.machine, written, {})) {
      return differs(t, *what, proof.cost);
    }
  }
  return proof;
}

ReplayProof replay_effect_over_song(const ModuleImage& song_image, const SampleFiles& samples,
                                    const ChipFrames& song_frames, const ModuleImage& bank,
                                    const EffectStreams& effects, bool scc, int index,
                                    uint32_t start) {
  MemoryPlan plan;
  Player player;
  LoadedSong song;
  LoadedBank loaded;
  // The song goes first: load_song() also installs the routine, and the bank then takes what room
  // is left.
  if (const auto why = load_song(song_image, samples, plan, player, song))
    return does_not_fit(*why);
  if (const auto why = load_bank(bank, effects, plan, player, loaded)) return does_not_fit(*why);
  start_song(player, song);
  start_bank(player, loaded);
  const Effect& effect = (scc ? effects.scc : effects.psg)[std::size_t(index)];
  const ChipFrames effect_frames = effect_chip_frames(effect, effects.waves, scc);
  const uint32_t end = start + uint32_t(effect_frames.frames.size());
  // Eight ticks after the effect are compared as well. An effect of 30 frames started at 200 ends
  // at 230, so the song needs at least 238 frames.
  if (end + 8 > song_frames.frames.size()) return does_not_fit("the song ends before the effect");
  ReplayProof proof;
  EffectClaim claim;
  for (uint32_t t = 0; t < end + 8; ++t) {
    // Started just before the tick, so the effect's frame 0 belongs to tick start.
    if (t == start) start_effect(player, scc, index);
    if (const auto fault = tick(player, proof.cost)) return differs(t, *fault, proof.cost);
    const bool written = player.machine.take_shape_written();
    ChipFrame expected = song_frames.frames[t];
    // Outside the effect the song's mask keeps every register; while it plays, its registers move
    // from this mask to the other.
    RegisterMask song_part, effect_part;
    effect_part.scc.fill(false);
    effect_part.ay.fill(false);
    effect_part.shape_written = false;
    const bool playing = t >= start && t < end;
    if (playing && scc) {
      for (std::size_t i = 0; i < sizeof(SccRegisters); ++i) {
        // Channel 4's waveform, its two period bytes and its volume. The enable byte stays with
        // the song.
        const bool channel4 = (i >= 128 && i < 160) || i == 168 || i == 169 || i == 174;
        song_part.scc[i] = !channel4;
        effect_part.scc[i] = channel4;
      }
    }
    if (playing && !scc) {
      claim.update(effect.ticks[t - start]);
      // Channel C's period and volume registers. Its tone and noise bits in the mixer are bits 2
      // and 5, together 0x24; the song keeps the other six.
      for (int r : {4, 5, 10}) song_part.ay[r] = false, effect_part.ay[r] = true;
      song_part.mixer_bits = uint8_t(~0x24);
      effect_part.ay[7] = true;
      effect_part.mixer_bits = 0x24;
      // The three AY channels share one noise period and one envelope, so the song keeps these
      // registers until the effect first uses them.
      if (claim.noise) song_part.ay[6] = false, effect_part.ay[6] = true;
      if (claim.envelope) {
        for (int r : {11, 12, 13}) song_part.ay[r] = false, effect_part.ay[r] = true;
        song_part.shape_written = false;
        effect_part.shape_written = true;
      }
    }
    if (!playing && t == end && !scc && claim.envelope) {
      // The envelope goes back to the song with its shape written again.
      expected.ay_shape_written = true;
    }
    if (const auto what = compare(expected, player.machine, written, song_part)) {
      return differs(t, "song: " + *what, proof.cost);
    }
    if (playing) {
      // The same chip state is compared a second time, now with the effect's own frame, whose
      // count starts at the tick the effect began.
      if (const auto what =
              compare(effect_frames.frames[t - start], player.machine, written, effect_part)) {
        return differs(t, "effect: " + *what, proof.cost);
      }
    }
  }
  return proof;
}

}  // namespace convzbl::testing
