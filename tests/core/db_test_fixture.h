#pragma once

#include "core/db/dao_database.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

// A fresh database file in a temporary folder for each test.
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override { db.Create(dir.file(QStringLiteral("test.chd"))); }

    TempDir dir;
    CDaoDatabase db;
};
