// A level file as it comes from disk: read, parsed, checked as --check-content does, and built as a level
// load does whenever the loader accepts it.
#include "FuzzInput.h"
#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "content/LevelContentCheck.h"
#include "platform/core/Core.h"
#include "platform/core/JsonInput.h"
#include "scenes/SceneRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HeadlessPlatform();
    RegisterGameScenes();  // the prefabs and trigger extensions a file may name
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > LevelContentLimits::fileBytes) return 0;  // refused unread, as the loader does
    auto read = JsonInput::Parse(AsText(data, size));
    if (!read) return 0;
    LogCapture quiet;
    const LevelContentReport report = LevelContentCheck::CheckDocument(*read.doc, "level4n");
    (void)report.Line();
    if (auto content = LevelContent::Parse(*read.doc, "level4n"))
        if (GameObject* root = LevelContentBuilder::Build(*content)) Object::DestroyImmediate(root);
    return 0;
}
