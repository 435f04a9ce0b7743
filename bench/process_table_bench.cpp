// The whole-process table: the convzbl binary itself, started as a user starts it, on the
// cycling songs of support/bench_songs.h (two patterns in turn, about 1020 busy ticks a
// position) from 1,000 to 261,120 ticks. Each run is a fresh process, so the figures include
// loading, the kernel handing out the pages the tables touch, writing the module and the
// sample files, and exit. Reported per length, as medians over the repetitions: wall time
// (the benchmark's time), user and kernel CPU time, peak resident memory, minor page faults,
// and the peak memory per tick.
//
// WholeProcess converts the same song again each time, so from the second run on its files
// already hold their bytes and are left in place. WholeProcessEdited gives the song another
// title before each run (untimed), as a musician's edit would: the module is then replaced
// every time, and the sample files, which the title does not change, are left in place.
//
//   build/default/process_table_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "demos/demo_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/bench_songs.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl;
using namespace convzbl::testing;
using namespace convzbl::demos;

// The songs are written once, each into a directory of its own beside the kit.
const TempDir& song_directory() {
  static const TempDir dir;
  return dir;
}

std::string song_file(uint32_t ticks) {
  static std::map<uint32_t, std::string> written;
  auto found = written.find(ticks);
  if (found != written.end()) return found->second;
  const std::string name = "cycle" + std::to_string(ticks);
  const TempDir& dir = song_directory();
  write_file(dir.file(name + ".sng"), build_song(cycling_song(cycling_positions_for(ticks))));
  write_file(dir.file(name + ".smp"), build_kit(demo_kit()));
  written[ticks] = name;
  return name;
}

struct ProcessUsage {
  bool exited_ok = false;
  double wall_s = 0, user_s = 0, system_s = 0;
  long peak_kib = 0, minor_faults = 0;
};

double seconds(const timeval& tv) {
  return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

// The peak resident size of the process's own memory, from /proc while it is stopped at its
// exit. (The child's ru_maxrss would also count the memory of this process, which the child
// shares until it starts the converter.)
long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Gives the edited copy of a song the next of two titles, and returns its song file's name.
std::string edited_song(uint32_t ticks, int edit) {
  const std::string name = "cycle" + std::to_string(ticks) + "-edited";
  SongDescription song = cycling_song(cycling_positions_for(ticks));
  song.title = edit % 2 == 0 ? "edited once" : "edited twice";
  write_file(song_directory().file(name + ".sng"), build_song(song));
  return name + ".sng";
}

// Runs convzbl <song> <kit> in the song directory, its output sent to /dev/null.
ProcessUsage run_converter(const std::string& song, const std::string& kit) {
  ProcessUsage usage;
  const std::string directory = song_directory().path().string();
  char* argv[] = {const_cast<char*>(CONVZBL_BINARY), const_cast<char*>(song.c_str()),
                  const_cast<char*>(kit.c_str()), nullptr};
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return usage;
  if (pid == 0) {
    const int null_output = open("/dev/null", O_WRONLY);
    if (null_output < 0 || dup2(null_output, STDOUT_FILENO) < 0 || chdir(directory.c_str()) != 0 ||
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(127);
    }
    execv(CONVZBL_BINARY, argv);
    _exit(127);
  }
  int status = 0;
  // Stopped at the start of the converter: ask to stop once more at its exit.
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return usage;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  rusage child{};
  while (wait4(pid, &status, 0, &child) == pid) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      usage.peak_kib = peak_resident_kib(pid);
    }
    const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(signal)));
  }
  usage.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  usage.exited_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  usage.user_s = seconds(child.ru_utime);
  usage.system_s = seconds(child.ru_stime);
  usage.minor_faults = child.ru_minflt;
  return usage;
}

void run_whole_process(benchmark::State& state, bool edited) {
  const uint32_t ticks = uint32_t(state.range(0));
  const std::string name = song_file(ticks);
  const uint32_t song_ticks = cycling_positions_for(ticks) * kBusyTicksPerPosition;
  ProcessUsage last;
  int edit = 0;
  for (auto _ : state) {
    const std::string song = edited ? edited_song(ticks, edit++) : name + ".sng";
    last = run_converter(song, name + ".smp");
    if (!last.exited_ok) {
      state.SkipWithError("convzbl did not convert the song");
      return;
    }
    state.SetIterationTime(last.wall_s);
  }
  // Each repetition runs one process, so these are that run's figures; the aggregates over
  // the repetitions give their medians.
  state.counters["ticks"] = song_ticks;
  state.counters["user_ms"] = last.user_s * 1e3;
  state.counters["kernel_ms"] = last.system_s * 1e3;
  state.counters["peak_MB"] = double(last.peak_kib) * 1024.0 / 1e6;
  state.counters["bytes_per_tick"] = double(last.peak_kib) * 1024.0 / song_ticks;
  state.counters["faults"] = double(last.minor_faults);
}

void WholeProcess(benchmark::State& state) {
  run_whole_process(state, false);
}
void WholeProcessEdited(benchmark::State& state) {
  run_whole_process(state, true);
}

void lengths(benchmark::internal::Benchmark* bench) {
  bench->Arg(1000)
      ->Arg(10000)
      ->Arg(35000)
      ->Arg(100000)
      ->Arg(261120)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}
BENCHMARK(WholeProcess)->Apply(lengths);
BENCHMARK(WholeProcessEdited)->Apply(lengths);

}  // namespace
}  // namespace convzbl

BENCHMARK_MAIN();
