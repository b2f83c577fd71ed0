# The compile flags every part of the browser build shares, the libraries of scripts/web-libs among them
# (that script reads the line below): C++ exceptions caught in WebAssembly, as the standard library throws.
set(SKIRMORA_WEB_COMPILE_FLAGS "-fexceptions")
