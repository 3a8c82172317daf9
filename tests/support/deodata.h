#pragma once

#include "platform/db/database.h"
#include "support/testdb.h"

#include <QString>

#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Runs lucru(db, i) on n connections of the company at once, as operators
// saving at the same moment: every connection is opened first, then all
// start together. Returns each connection's error text ("" when none).
template<typename F>
std::vector<std::string> peConexiuniDeodata(CompanyDatabase &company, int n, const QString &nume, F lucru)
{
    std::vector<std::string> erori(n);
    std::atomic<int> conectate{0};
    std::vector<std::thread> fire;
    for (int i = 0; i < n; ++i) {
        fire.emplace_back([&, i] {
            platform::Database db(QStringLiteral("%1-%2").arg(nume).arg(i));
            try {
                company.connect(db);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
            ++conectate;
            while (conectate.load() < n)
                std::this_thread::yield();
            if (!erori[i].empty())
                return;
            try {
                lucru(db, i);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
        });
    }
    for (std::thread &t : fire)
        t.join();
    return erori;
}

} // namespace testsupport
