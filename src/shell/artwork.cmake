# The window's artwork, drawn in code (crisp at any device pixel ratio).
target_sources(glimmer_core PRIVATE Artwork.h Artwork.cpp)
