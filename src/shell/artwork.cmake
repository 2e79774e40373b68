# The window's artwork, drawn in code (crisp at any device pixel ratio).
target_sources(glimmer_core PRIVATE Artwork.h
  artwork/Painting.h artwork/Painting.cpp
  artwork/Chrome.cpp artwork/AboutStroke.cpp artwork/KindIcons.cpp artwork/StripGlyphs.cpp
  artwork/PictureToolGlyphs.cpp)
