#include "cli/check_run.h"

#include <memory>

#include "check/module_text_parser.h"
#include "check/part_players.h"
#include "check/played_streams.h"
#include "cli/check_command_line.h"
#include "cli/check_outputs.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/listening_files.h"
#include "cli/rom_file.h"
#include "cli/version.h"
#include "conversion/conversion_run.h"
#include "conversion/file_names.h"
#include "conversion/input_files.h"
#include "conversion/sample_export.h"
#include "conversion/used_samples.h"
#include "files/file_reader.h"

namespace convzbl {

namespace {

constexpr const char* kProgram = "zblcheck";

int fail(const Status& status) {
  return report_failure(kProgram, status);
}

// Sample files as convzbl writes them beside the module: kit base name, ".sam", digit.
// A file that is missing or empty leaves the sample without one; `unread` keeps why, for
// a module that plays that sample.
SampleFiles samples_on_disk(const RunSettings& settings, std::vector<Status>& unread) {
  SampleFiles files;
  if (settings.kit_file.empty()) return files;
  const std::string base = kit_base_name(settings.kit_file);
  for (int j = 0; j < 16; ++j) {
    std::vector<uint8_t> bytes;
    const std::string name = sample_file_name(base, j);
    unread[j] = naming_file(name, load_file(name, bytes));
    if (unread[j].is_ok()) files[j] = std::move(bytes);
  }
  return files;
}

// A module that plays a sample without a file: the reason names the file and why it was
// not read.
Status naming_sample_file(const Status& status, const std::vector<Status>& unread) {
  for (int j = 0; j < 16; ++j) {
    // The decoder puts where it was played in front.
    const std::string missing = missing_sample_file(j).message();
    const std::string& message = status.message();
    if (!unread[j].is_ok() && message.size() >= missing.size() &&
        message.compare(message.size() - missing.size(), missing.size(), missing) == 0) {
      return Status::fail(status.message(), unread[j].reason());
    }
  }
  return status;
}

}  // namespace

Status check_module(const Conversion& c, std::string_view module_text, const SampleFiles& samples,
                    CheckOutcome& outcome) {
  Status status = parse_module_text(module_text, outcome.image);
  if (!status.is_ok()) return status;
  outcome.sizes = measure_module(outcome.image);
  if (c.settings.sfx_mode) {
    status = decode_effect_module(outcome.image, outcome.effects);
    if (!status.is_ok()) return status;
    const EffectStreams played =
        played_effects(c.ticks, c.scc, c.scc_effect_count, c.tone, c.psg_effect_count);
    outcome.difference = compare_effect_streams(played, outcome.effects);
    outcome.ticks = 0;
    for (const auto* list : {&played.scc, &played.psg}) {
      for (const Effect& effect : *list) outcome.ticks += uint32_t(effect.ticks.size());
    }
    return Status::ok();
  }
  status = decode_song_module(outcome.image, samples, outcome.song);
  if (!status.is_ok()) return status;
  const SongStreams played = played_song(c.ticks, c.positions, c.settings, c.song.header);
  outcome.difference = compare_song_streams(played, outcome.song);
  outcome.ticks = uint32_t(played.ticks.size());
  outcome.positions = uint32_t(played.position_ticks.size());
  return Status::ok();
}

std::vector<std::string> check_report(const CheckOutcome& outcome) {
  std::vector<std::string> lines = size_lines(outcome.sizes);
  if (outcome.difference) {
    lines.push_back("Differs: " + describe(*outcome.difference));
  } else if (outcome.image.module_name == "sfx0") {
    lines.push_back(
        "Every tick of every effect matches: " + std::to_string(outcome.effects.scc.size()) +
        " SCC and " + std::to_string(outcome.effects.psg.size()) + " PSG effects, " +
        std::to_string(outcome.ticks) + " ticks");
  } else {
    lines.push_back("Every tick of every channel matches: " + std::to_string(outcome.ticks) +
                    " ticks in " + std::to_string(outcome.positions) + " positions");
  }
  return lines;
}

int run_check(const std::vector<std::string>& args) {
  // With nothing to check, the usage is what the user needs; it is still a failed run.
  if (args.empty()) {
    for (const std::string& text : check_usage()) print_line(text);
    print_diagnostic(kProgram, "nothing to check: the first argument names the song file");
    return 1;
  }
  CheckCommandLine line;
  Status status = parse_check_command_line(args, line);
  if (!status.is_ok()) return fail(status);
  const CommandLine converter_line = read_command_line(line.converter_args);
  if (line.has("--help") || converter_line.request == CommandLineRequest::help) {
    for (const std::string& text : check_usage()) print_line(text);
    return 0;
  }
  if (line.has("--version")) {
    print_line(checker_version_line());
    return 0;
  }
  FrameRate rate;
  status = listening_frame_rate(line, rate);
  if (!status.is_ok()) return fail(status);
  print_warnings(kProgram, converter_line.warnings);
  auto conversion = std::make_unique<Conversion>();
  Conversion& c = *conversion;
  c.settings = converter_line.settings;
  if (line.has("--rom")) c.settings.phase_address = rom_phase_address();
  if (c.settings.song_file.empty()) {
    return fail(Status::fail("No inputfile", "no song file: the first argument is empty"));
  }

  std::vector<uint8_t> kit_file, song_file, module_file;
  std::vector<std::string> warnings;
  if (!c.settings.kit_file.empty()) {
    status = read_kit_file(c.settings.kit_file, kit_file, c.kit, warnings);
    if (!status.is_ok()) return fail(status);
  }
  SongVerdict verdict = SongVerdict::rejected;
  status = read_song_file(c.settings.song_file, song_file, c.song, verdict, warnings);
  if (!status.is_ok()) return fail(status);
  if (verdict != SongVerdict::accepted) {
    return fail(
        Status::fail("Not a song the converter accepts: nothing to check", warnings.back()));
  }
  print_warnings(kProgram, warnings);
  status = run_conversion(c);
  if (status.is_ok() && c.output.overflowed()) {
    status = Status::fail("Module text does not fit the output buffer");
  }
  if (!status.is_ok()) return fail(naming_file(c.settings.song_file, status));
  if (auto warning = samples_without_kit(c.settings, c.kit, c.ticks)) {
    print_warnings(kProgram, {*warning});
  }

  std::string_view text(reinterpret_cast<const char*>(c.output.data()), c.output.output_length());
  SampleFiles samples = exported_samples(c.settings, c.kit);
  std::vector<Status> unread_samples(16, Status::ok());
  // Where the module's faults are found: a file, or the text the conversion just made.
  std::string module_source = "the module of " + c.settings.song_file + ", converted in memory";
  if (const std::string* module_name = line.value("--module")) {
    status = load_file(*module_name, module_file);
    if (!status.is_ok()) return fail(status);
    text = std::string_view(reinterpret_cast<const char*>(module_file.data()), module_file.size());
    samples = samples_on_disk(c.settings, unread_samples);
    module_source = *module_name;
  }

  CheckOutcome outcome;
  status = naming_sample_file(check_module(c, text, samples, outcome), unread_samples);
  status = naming_file(module_source, status);
  // A module its assembler refuses is reported as such, whether or not it decodes.
  if (const auto crossing = section_past_ffff(outcome.sizes)) {
    for (const std::string& size_line : size_lines(outcome.sizes)) print_line(size_line);
    const std::string refused = "Section " + crossing->name +
                                " runs past address FFFFh: the assembler refuses the module "
                                "(\"Value out of range\")";
    return fail(naming_file(module_source, Status::fail(refused)));
  }
  if (!status.is_ok()) return fail(status);
  for (const std::string& report_line : check_report(outcome)) print_line(report_line);
  // The ROM before any other file: one that does not fit leaves nothing written.
  std::vector<std::string> rom_report;
  status = write_rom_file(line, outcome, samples, rom_report);
  for (const std::string& rom_line : rom_report) print_line(rom_line);
  if (!status.is_ok()) return fail(status);
  // The binaries and sources are of the module as it stands, whatever the verdict.
  const std::string* module_name = line.value("--module");
  std::vector<std::string> written;
  status = write_check_outputs(line, outcome.image,
                               module_name ? *module_name : c.settings.song_file + ".i", written);
  for (const std::string& written_line : written) print_line(written_line);
  if (!status.is_ok()) return fail(status);
  // So are the listening files, of what the module plays.
  written.clear();
  const auto& title = c.song.header.title;
  status =
      write_listening_files(line, rate, outcome, std::string(title.begin(), title.end()), written);
  for (const std::string& written_line : written) print_line(written_line);
  if (!status.is_ok()) return fail(status);
  // A verdict, not a fault of the input, but a build log that keeps only standard error
  // must still show which module differs and where.
  if (outcome.difference) {
    print_diagnostic(kProgram, module_source + ": Differs: " + describe(*outcome.difference));
  }
  return outcome.difference ? 1 : 0;
}

}  // namespace convzbl
