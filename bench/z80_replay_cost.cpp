// What the Z80 replay routine costs: T-states a tick of zbl_tick on an emulated Z80 (mean
// and worst) for the demo song, the effect bank and the benchmark songs (shortened), and the
// size of its code. Not a timed test: the figures are counted, not measured in seconds.
//
//   ./build/default/replayer/z80_replay_cost
//   ZBL_LABELS=codes ./build/default/replayer/z80_replay_cost   # also each label of one part

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "demos/demo_effects.h"
#include "demos/demo_song.h"
#include "demos/first_light_song.h"
#include "replayer/converted_song.h"
#include "replayer/replayer_run.h"
#include "support/bench_songs.h"
#include "support/random_song.h"

using namespace convzbl;
using namespace convzbl::testing;

namespace {

void print(const std::string& name, const TickCost& cost) {
  std::printf("%-34s %8llu ticks  mean %7.1f  worst %6llu T-states\n", name.c_str(),
              static_cast<unsigned long long>(cost.ticks), cost.mean(),
              static_cast<unsigned long long>(cost.worst));
}

// The part of the routine a label belongs to, by the prefix of its name.
std::string part_of(const std::string& label) {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> parts = {
      {"codes",
       {"scc_codes", "tone_codes", "codes_", "full_code", "next_code", "save_pc", "code_rest",
        "delta_code", "apply_", "store_", "env_", "noise_", "sample_start", "sample_off",
        "song_shape"}},
      {"waveforms", {"wl_", "update_wave", "copy_wave", "load_step", "zero_wave"}},
      {"samples", {"sample_step", "song_tick_sample"}},
      {"checks and positions", {"song_tick", "next_position", "zbl_tick"}},
      {"AY writes", {"write_ay", "psg_effect_registers"}}};
  for (const auto& [part, prefixes] : parts) {
    for (const std::string& prefix : prefixes) {
      if (label.rfind(prefix, 0) == 0) return part;
    }
  }
  return "other";
}

// Where the time goes, as T-states a tick: the routine's labels summed by their part, and
// with ZBL_LABELS=PART each label of that part.
void print_split(const char* heading, const CodeProfile& profile, uint64_t ticks) {
  std::map<std::string, uint64_t> parts;
  for (const auto& [label, tstates] : profile_by_label(profile)) parts[part_of(label)] += tstates;
  std::printf("%s", heading);
  for (const auto& [part, tstates] : parts) {
    std::printf(" %s %.0f", part.c_str(), double(tstates) / double(ticks));
  }
  std::printf("\n");
  if (std::getenv("ZBL_LABELS")) {
    for (const auto& [label, tstates] : profile_by_label(profile)) {
      if (part_of(label) == std::getenv("ZBL_LABELS"))
        std::printf("      %s %.0f\n", label.c_str(), double(tstates) / double(ticks));
    }
  }
}

void song(const std::string& name, const SongDescription& description, const KitDescription* kit,
          const std::vector<std::string>& args) {
  Converted c;
  if (!convert(description, kit, args, c)) {
    std::printf("%-34s does not convert\n", name.c_str());
    return;
  }
  CodeProfile profile, worst_tick;
  const ReplayProof proof = replay_song(c.outcome.image, c.samples,
                                        song_chip_frames(c.outcome.song), &profile, &worst_tick);
  if (proof.verdict != ReplayVerdict::matches) {
    std::printf("%-34s %s\n", name.c_str(), proof.message.c_str());
  }
  print(name, proof.cost);
  print("  its loop once more", proof.loop_cost);
  print_split("   ", profile, proof.cost.ticks);
  print_split("    its worst tick:", worst_tick, 1);
}

// The round trip's random songs: their ticks together, and the song with the worst tick, so
// the worst of the whole suite is seen and not only the worst of the named songs.
void random_songs(int count) {
  TickCost all;
  uint32_t worst_seed = 0;
  CodeProfile worst_of_all;
  for (uint32_t seed = 1; seed <= uint32_t(count); ++seed) {
    const RandomSong r = random_song(seed, RandomSongMode::song);
    Converted c;
    if (!convert(r.song, r.kit.samples.empty() ? nullptr : &r.kit, r.args, c)) continue;
    CodeProfile worst_tick;
    const ReplayProof proof = replay_song(c.outcome.image, c.samples,
                                          song_chip_frames(c.outcome.song), nullptr, &worst_tick);
    if (proof.verdict != ReplayVerdict::matches) continue;
    if (proof.cost.worst > all.worst) {
      worst_seed = seed;
      worst_of_all = worst_tick;
    }
    all.add(proof.cost);
  }
  print("random songs " + std::to_string(count) + " together", all);
  std::printf("  the worst tick is random song %u's:", unsigned(worst_seed));
  print_split("", worst_of_all, 1);
}

}  // namespace

int main() {
  std::printf("routine code: %zu bytes\n", routine_size());
  const KitDescription demo = demo_kit();
  const KitDescription first_light = convzbl::demos::first_light_kit();
  song("demo song", demo_song(), &demo, {"demo.sng", "demo.smp"});
  song("demo song -i1", demo_song(), &demo, {"demo.sng", "demo.smp", "-i1"});
  song("busy song, 3 positions", busy_song(3), &first_light, {"busy.sng", "busy.smp"});
  song("cycling song, 3 positions", cycling_song(3), &first_light, {"cycling.sng", "cycling.smp"});
  SongDescription reordering = reordering_song();
  reordering.stop_position = reordering.loop_end_position = 1;
  song("reordering song, 2 positions -q", reordering, nullptr, {"order.sng", "-q"});

  Converted converted;
  const CheckOutcome& bank = converted.outcome;
  if (convert(effects_song(), nullptr, {"effects.sng", "-x"}, converted)) {
    for (const bool scc : {true, false}) {
      TickCost cost;
      const auto& effects = scc ? bank.effects.scc : bank.effects.psg;
      for (std::size_t j = 0; j < effects.size(); ++j) {
        cost.add(replay_effect(bank.image, bank.effects, scc, int(j)).cost);
      }
      print(scc ? "effect bank, SCC effects" : "effect bank, PSG effects", cost);
    }
  }
  random_songs(300);
  return 0;
}
