#pragma once
// Command identifiers exchanged between the program's windows and job threads. Each travels as a
// WM_COMMAND with the identifier as first parameter and one value as second (a copied text, a
// job object, or 0).

// To a pane: a subdirectory name or ".." to enter; from a pane to its combo box: its new directory.
inline constexpr unsigned long CMD_DIRECTORY = 2000;
inline constexpr unsigned long CMD_ADD_FILE = 2001;             // full path of a file to process
inline constexpr unsigned long CMD_PROCESS_FILES = 2002;        // 0: the file list is complete
inline constexpr unsigned long CMD_SET_TARGET_DIRECTORY = 2003; // the output directory
inline constexpr unsigned long CMD_DECODE_DONE = 2004;          // the finished DecodeJob
inline constexpr unsigned long CMD_FILE_CREATED = 2006;         // full path of a written file
inline constexpr unsigned long CMD_ENCODE_DONE = 322;           // the finished EncodeJob

// Menu commands.
inline constexpr unsigned long CMD_PROCESS_SELECTED = 4001;
inline constexpr unsigned long CMD_SETTINGS = 4003;
inline constexpr unsigned long CMD_DELETE_SELECTED = 4005;
inline constexpr unsigned long CMD_REFRESH = 4007;
inline constexpr unsigned long CMD_USING_HELP = 32845;
