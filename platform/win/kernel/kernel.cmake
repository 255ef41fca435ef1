# Sources of the kernel half; each file appends itself here.
target_sources(zv_win PRIVATE)
