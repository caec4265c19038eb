// Compiled as a source of one layer by the layer checks (tests/CMakeLists.txt): it includes
// LAYER_CHECK_HEADER, which that layer's include folders either show or hide.
#include LAYER_CHECK_HEADER
