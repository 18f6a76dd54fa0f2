// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A small catalogue in a temporary database, shared by the service tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pg_cluster.h"
#include "service/catalogue/catalogue.h"

namespace xyx::service {

// The two catalogues a test runs against, each its own instance of a parameterized suite:
//   INSTANTIATE_TEST_SUITE_P(Both, SomeTest, kBothBackends, BackendName);
enum class Backend { kSqlite, kPostgres };
inline const auto kBothBackends = ::testing::Values(Backend::kSqlite, Backend::kPostgres);
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

// A scratch directory, and an empty catalogue of the kind the parameter names: a file in the
// directory, or the shared PostgreSQL cluster's database.
class BackendFixture : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("xyx-backend-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    if (GetParam() == Backend::kPostgres) {
      PostgresCluster& cluster = SharedCluster();
      ASSERT_TRUE(cluster.running()) << cluster.error();
      db_ = cluster.SocketUri();
    } else {
      db_ = (dir_ / "catalogue.sqlite").string();
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string db_;
};

class CatalogueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("xyx-service-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    const auto tsv = dir_ / "catalogue.tsv";
    std::ofstream(tsv) << "# size\thash\tactor\tname\textra\n"
                          "734003200\tAAAA\t马克斯·施雷克 Max Schreck\t诺斯费拉图 Nosferatu HD\t0\n"
                          "4700000000\tBBBB\tBrigitte Helm\t大都会 Metropolis (1927)\t1\n"
                          "1024\tCCCC\t卓别林\tThe Kid | 寻子遇仙记 & <friends>\t2\n"
                          "2048\tDDDD\tSomeone\t100% pure_name \"quoted\"\t3\n";
    db_ = (dir_ / "catalogue.sqlite").string();
    const auto imported = ImportCatalogue(db_, tsv.string());
    ASSERT_TRUE(imported) << imported.reason();
    ASSERT_EQ(imported->rows, 4);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string db_;
};

}  // namespace xyx::service
