#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  std::printf("Zembrel SCC+ song converter - v0.55\n");
  return argc > 1 ? 0 : 0;
}
