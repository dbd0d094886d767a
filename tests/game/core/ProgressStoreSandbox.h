// A settings store and data folder of the test's own, and a progress store that reads it afresh.
#pragma once

#include <gtest/gtest.h>

#include "game/core/DataPlayer.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

class ProgressStoreTest : public ::testing::Test {
protected:
    ProgressStoreTest() {
        engine::AppDataFolder::SetRoot(_folder.path());
        engine::KeyValueStore::SetDefaultPath(StorePath());
        DataPlayer::ResetForTests();
    }
    ~ProgressStoreTest() override {
        DataPlayer::ResetForTests();
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath("");
        engine::AppDataFolder::SetRoot("");
    }

    std::string StorePath() const { return _folder.File("settings.db"); }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
    static std::string StoredRecord() { return Store().GetString(DataPlayer::ALL_DATA); }

    // As after a restart of the app: the store file is opened again and the record read anew.
    void Restart() {
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath(StorePath());
        DataPlayer::ResetForTests();
    }

    testsupport::TempDir _folder;
};
