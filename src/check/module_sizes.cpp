/*
 * Works out section ranges from label addresses and file ends and turns them into report lines. An
 * effect module gives up to two sections, each spanning its run of tables; a song module gives the
 * waveforms, then the stretches between consecutive labels that are present. measure_module builds
 * the ModuleSizes that section_past_ffff and size_lines take. Ends are exclusive throughout, so a
 * size is end minus start.
 */
#include "check/module_sizes.h"

#include <cstdio>

namespace convzbl {

namespace {

// The song module's sections in the order it writes them; each ends where the next
// begins, the last at songdataend.
const char* const kSongSections[] = {
    "position",         "sccpatlist",     "sccparts",      "sccwavlist",  "aypatlist",  "ayparts",
    "ay_noise_patlist", "ay_noise_parts", "ay_am_patlist", "ay_am_parts", "songdataend"};

std::string hex4(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04Xh", address);
  return text;
}

// Effect tables nc00.. and ny00..: each runs to the next label of its file or the file end.
void measure_effects(const ModuleImage& image, const char* prefix, const char* name,
                     ModuleSizes& sizes) {
  SectionSize section{name, 0, 0};
  bool any = false;
  for (int j = 0; j < 256; ++j) {
    char label[8];
    std::snprintf(label, sizeof label, "%s%02X", prefix, j);
    const ModuleLabel* found = image.find_label(label);
    if (found == nullptr) break;
    const ModuleFile& file = image.files[std::size_t(found->file)];
    uint32_t end = file.end();
    // Any label of the file bounds a table, not just the next effect's. With nc00 at 8000h, nc01
    // at 8040h and the file end at 8090h, the ends are 8040h and 8090h and the section takes 144
    // bytes.
    for (const auto& [other_name, other] : image.labels) {
      if (other.file == found->file && other.address > found->address) {
        end = std::min(end, other.address);
      }
    }
    if (!any) section.start = found->address;
    section.end = std::max(section.end, end);
    any = true;
  }
  if (any) sizes.sections.push_back(section);
}

}  // namespace

ModuleSizes measure_module(const ModuleImage& image) {
  ModuleSizes sizes;
  if (image.module_name == "sfx0") {
    measure_effects(image, "nc", "SCC effects", sizes);
    measure_effects(image, "ny", "PSG effects", sizes);
    if (!sizes.sections.empty()) {
      sizes.data_start = sizes.sections.front().start;
      sizes.data_end = sizes.sections.back().end;
    }
    return sizes;
  }
  const ModuleLabel* waves = image.find_label("sccwaves");
  const ModuleLabel* waves_end = image.find_label("sccwavesend");
  if (waves != nullptr) {
    const ModuleFile& file = image.files[std::size_t(waves->file)];
    const uint32_t end =
        waves_end != nullptr && waves_end->file == waves->file ? waves_end->address : file.end();
    // The max keeps an end label that lies before the start from making bytes() wrap around.
    sizes.sections.push_back({"sccwaves", waves->address, std::max(end, waves->address)});
  }
  const ModuleLabel* previous = nullptr;
  std::string previous_name;
  for (const char* name : kSongSections) {
    const ModuleLabel* label = image.find_label(name);
    // previous stays as it is, so the section before a missing label runs on to the next label
    // found.
    if (label == nullptr) continue;
    // Addresses in different files do not measure a distance, so a section whose next label lies
    // in another file is left out.
    if (previous != nullptr && previous->file == label->file) {
      sizes.sections.push_back(
          {previous_name, previous->address, std::max(label->address, previous->address)});
    }
    previous = label;
    previous_name = name;
  }
  const ModuleLabel* position = image.find_label("position");
  const ModuleLabel* end = image.find_label("songdataend");
  if (position != nullptr && end != nullptr) {
    // With the waveforms placed ahead (-m), they start the song data.
    sizes.data_start = waves_end != nullptr && waves != nullptr
                           ? waves->address
                           : image.files[std::size_t(position->file)].origin;
    sizes.data_end = end->address;
  }
  return sizes;
}

std::optional<SectionSize> section_past_ffff(const ModuleSizes& sizes) {
  for (const SectionSize& section : sizes.sections) {
    // An end of exactly 10000h is allowed, since the last byte is then at FFFFh.
    if (section.end > 0x10000) return section;
  }
  return std::nullopt;
}

std::vector<std::string> size_lines(const ModuleSizes& sizes) {
  std::vector<std::string> lines;
  for (const SectionSize& section : sizes.sections) {
    char text[96];
    std::snprintf(text, sizeof text, "%-18s %7u bytes", section.name.c_str(), section.bytes());
    lines.push_back(text);
  }
  // The end is exclusive: 8000h to 8100h prints as 8000h to 80FFh, 256 bytes. An empty range
  // prints no line, which also keeps the subtractions from wrapping.
  if (sizes.data_end > sizes.data_start) {
    lines.push_back("Song data from " + hex4(sizes.data_start) + " to " + hex4(sizes.data_end - 1) +
                    ", " + std::to_string(sizes.data_end - sizes.data_start) + " bytes");
  }
  return lines;
}

}  // namespace convzbl
