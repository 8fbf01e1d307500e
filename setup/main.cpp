// The Installer, setup: copies the package from its diskette into the
// installation directory (the one optional argument, c:\mibo without it) on
// its Hangul screen, then points the loader at it. No global state here.
#include "setup/installer.h"

int main(int argc, char** argv) { return run_installer(argc, argv); }
