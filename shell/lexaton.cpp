// LEXATON: the program's entry. Started without arguments from the folder
// that holds the data files (the scripted runner passes its own options to
// the platform, which takes them before the game sees anything).
#include "platform/services.h"
#include "shell/filecheck.h"
#include "shell/loop.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    if (!platform_start(argc, argv)) return 2;
    if (!ONEGAME()) platform_exit(ALREADY_RUNNING_STATUS);
    if (!FILECHECK()) platform_exit(MISSING_FILES_STATUS);
    STARTUP();
    COMMANDLOOP();
}
