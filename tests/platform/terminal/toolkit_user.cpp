// A program that needs no X library itself, only the toolkit that does.
extern "C" int toolkit_open();

int main(int argc, char**) { return argc > 1 ? toolkit_open() : 0; }
