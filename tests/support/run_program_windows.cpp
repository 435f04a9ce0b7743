// Runs a program of the build as a Windows user would, from a console: the binary is named
// by its file name and found beside the test program, and its output goes to files outside
// the run's folder, so the files a test finds there are only the program's.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "files/system_words_windows.h"
#include "support/run_program.h"

namespace convzbl::testing {

namespace {

// Quoted so that the C library's parsing of the command line gives back the argument as it
// is: backslashes double only where a quote follows them.
std::wstring quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring beside_this_program(const std::string& file_name) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1) + wide_path(file_name);
}

HANDLE inheritable_file(const std::wstring& name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string contents(const std::wstring& name) {
  std::ifstream in(narrow_path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProgramRun run_program(const TempDir& dir, const std::string& binary,
                       const std::vector<std::string>& args) {
  ProgramRun run;
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  wchar_t output_name[MAX_PATH], errors_name[MAX_PATH];
  GetTempFileNameW(folder, L"zbo", 0, output_name);
  GetTempFileNameW(folder, L"zbe", 0, errors_name);
  const HANDLE input = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = inheritable_file(output_name, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE errors = inheritable_file(errors_name, GENERIC_WRITE, CREATE_ALWAYS);

  const std::wstring program = beside_this_program(binary);
  std::wstring command = quoted(program);
  for (const std::string& arg : args) command += L" " + quoted(wide_path(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const std::wstring working_folder = dir.path().wstring();
  // A program that did not start has done nothing, so trying again hides no fault of its;
  // a busy machine has been seen to refuse a start now and then.
  bool started = false;
  DWORD start_error = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(100);
    started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             working_folder.c_str(), &startup, &process);
    if (!started) start_error = GetLastError();
  }
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status)) run.status = int(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(errors);
  run.output = contents(output_name);
  run.errors = contents(errors_name);
  if (!started) {
    run.errors += "cannot start " + narrow_path(program) + ": " +
                  windows_error_text(errno_from_windows_error(start_error));
  }
  DeleteFileW(output_name);
  DeleteFileW(errors_name);
  return run;
}

}  // namespace convzbl::testing
