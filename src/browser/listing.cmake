# File kinds, the folder listing, the file list's model the history rules and the open dispatch (logic: no widgets).
include_guard(GLOBAL)
target_sources(glimmer_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileKinds.h ${CMAKE_CURRENT_LIST_DIR}/FileKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderListing.h ${CMAKE_CURRENT_LIST_DIR}/FolderListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListModel.h ${CMAKE_CURRENT_LIST_DIR}/FileListModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/History.h ${CMAKE_CURRENT_LIST_DIR}/History.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dispatch.h ${CMAKE_CURRENT_LIST_DIR}/Dispatch.cpp)
