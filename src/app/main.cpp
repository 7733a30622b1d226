/*
 * Runs the game unless parsing already gave an exit code, zero or more.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (int rc = ParseCommandLine(argc, argv, options); rc >= 0) return rc;
    return RunApp(options);
}
