#include <cstdio>

int main() {
  std::puts("plumerina: the runtime is being built");
  return 0;
}
