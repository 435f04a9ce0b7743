/*
 * Takes files through separate passes: temporaries are made and filled, then flushed, then moved
 * over their targets. ReadyFiles does the first two and records its progress in opened_ and
 * ready_; place_ready_files does the last and takes at most the first ready_ entries of each
 * group. files_ and pending_ run in parallel, so one index names the same file in both.
 */
#include "files/output_batch.h"

#include <algorithm>
#include <vector>

namespace convzbl {

const char kWriteErrorMessage[] = "Error writing file!";

// Each step goes over the files that passed every earlier step and stops at the first
// failure, so the files placed at the end are always the ones before the first failure.
ReadyFiles::ReadyFiles(std::span<const OutputFile> files, FileSystem& file_system)
    : file_system_(file_system), files_(files.begin(), files.end()), pending_(files.size()) {
  // If the third of four files fails, prepared stays at 2: the first two go on to the flush, and
  // the third's entry is left for discarding.
  std::size_t prepared = 0;
  while (prepared < files_.size() &&
         prepare_replacement(file_system_, files_[prepared].name, files_[prepared].bytes,
                             pending_[prepared])) {
    ++prepared;
  }
  opened_ = prepared;
  while (ready_ < prepared && flush_replacement(file_system_, pending_[ready_])) ++ready_;
}

// ready_ stays 0 here, so a non-empty group placed before fill() fails at its first file.
ReadyFiles::ReadyFiles(std::span<const std::string> names, FileSystem& file_system)
    : file_system_(file_system), files_(names.size()), pending_(names.size()) {
  for (std::size_t i = 0; i < names.size(); ++i) files_[i].name = names[i];
  while (opened_ < files_.size() &&
         open_replacement(file_system_, files_[opened_].name, pending_[opened_])) {
    ++opened_;
  }
}

void ReadyFiles::fill(std::span<const OutputFile> files) {
  std::size_t filled = 0;
  // Entries from opened_ on have no opened replacement to fill. With three opened and two passed
  // in, ready_ ends at 2 at most, and placing then stops at the third.
  while (filled < opened_ && filled < files.size()) {
    files_[filled].bytes = files[filled].bytes;
    if (!fill_replacement(file_system_, files_[filled].bytes, pending_[filled])) break;
    ++filled;
  }
  while (ready_ < filled && flush_replacement(file_system_, pending_[ready_])) ++ready_;
}

// Entries that place_ready_files has already discarded come through here again, so discarding must
// be repeatable.
ReadyFiles::~ReadyFiles() {
  for (Replacement& file : pending_) discard_replacement(file_system_, file);
}

Status place_ready_files(std::initializer_list<ReadyFiles*> groups, const FileWritten& written) {
  std::vector<std::string> folders;
  std::size_t placed = 0;
  bool failed = false;
  FileSystem* file_system = nullptr;
  // The loop goes on after a failure, because the later groups' temporaries still have to be
  // removed.
  for (ReadyFiles* group : groups) {
    file_system = &group->file_system_;
    for (std::size_t i = 0; i < group->files_.size() && !failed; ++i) {
      Replacement& file = group->pending_[i];
      // An entry at or past ready_ failed earlier, so its target is not touched. With groups of
      // three files (all ready) and four (two ready), five are placed, written gets 0 to 4, and
      // the sixth fails the batch.
      if (i >= group->ready_ || !put_in_place(*file_system, file, group->files_[i].bytes)) {
        failed = true;
        break;
      }
      // Direct and unchanged files gave their folder no new entry, so there is nothing to sync for
      // them.
      if (!file.direct && !file.unchanged) {
        const std::string folder = replaced_folder(file);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
          folders.push_back(folder);
        }
      }
      if (written) written(placed);
      ++placed;
    }
    // What is left of the group is removed now, before the folders are synced.
    for (Replacement& file : group->pending_) discard_replacement(*file_system, file);
  }
  // This also runs after a failure, for the files already placed. The pointer is null only when
  // there are no groups, and then folders is empty.
  for (const std::string& folder : folders) file_system->sync_folder(folder);
  return failed ? Status::fail(kWriteErrorMessage) : Status::ok();
}

Status write_output_batch(std::span<const OutputFile> files, const FileWritten& written,
                          FileSystem& file_system) {
  ReadyFiles ready(files, file_system);
  return place_ready_files({&ready}, written);
}

}  // namespace convzbl
