// The per-user folder that holds one socket per program.
//
// TAVRIN_RUNTIME_DIR names the folder when it is set; set but empty, it
// turns messages between programs off.  Otherwise the folder is
// $XDG_RUNTIME_DIR/tavrin, else /tmp/tavrin-<uid>.  A missing folder is
// created with mode 0700.  A folder is used only when it is a real
// directory (not a symbolic link) owned by this user with no permission
// bits for group or others: anyone else who could write there could stand
// in for a program or swap sockets.
#ifndef PLATFORM_USER_SRC_REMOTE_RUNTIME_FOLDER_H
#define PLATFORM_USER_SRC_REMOTE_RUNTIME_FOLDER_H

#include <string>

namespace remote_folder {

struct Opened {
    enum class State { Off, Ready, Refused };
    State state = State::Off;
    int fd = -1;          // an open directory descriptor when Ready (close-on-exec)
    std::string path;     // the folder's path
    std::string problem;  // why it was refused
};

// Chooses, creates when missing, opens and checks the folder.
Opened OpenRuntimeFolder();

}  // namespace remote_folder

#endif
