# Text drawing: one syllable, a full screen of text.
mibo_bench(bench_fonts bench_fonts.cpp mibo_widgets mibo_platform)
