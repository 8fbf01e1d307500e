// A text program: it needs the C and C++ libraries only.
#include <cstdio>

int main() { return std::puts("text") < 0; }
