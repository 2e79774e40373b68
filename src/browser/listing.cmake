# File kinds, the folder listing, the file list's model and the browser's decisions: history,
# open dispatch, the step up and the entry operations (logic: no widgets).
include_guard(GLOBAL)
target_sources(glimmer_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileKinds.h ${CMAKE_CURRENT_LIST_DIR}/FileKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderListing.h ${CMAKE_CURRENT_LIST_DIR}/FolderListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListModel.h ${CMAKE_CURRENT_LIST_DIR}/FileListModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/History.h ${CMAKE_CURRENT_LIST_DIR}/History.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dispatch.h ${CMAKE_CURRENT_LIST_DIR}/Dispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderUp.h ${CMAKE_CURRENT_LIST_DIR}/FolderUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryOperations.h ${CMAKE_CURRENT_LIST_DIR}/EntryOperations.cpp)
