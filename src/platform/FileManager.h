#pragma once

#include "Service.h"

#include <QString>

#include <memory>

// What the desktop's file manager does for the program: show a file in a
// window of its own, and move a file to the trash.
class FileManager
{
public:
    virtual ~FileManager() = default;
    static FileManager &shared() { return PlatformService<FileManager>::instance(); }
    static std::unique_ptr<FileManager> createDefault();

    // Asks for a file-manager window on the folder of `path` with the file
    // selected (the folder alone where no file manager can select); false
    // when it could not even be asked.
    virtual bool reveal(const QString &path) = 0;
    // Moves the file to the user's trash.
    virtual bool moveToTrash(const QString &path) = 0;
};
