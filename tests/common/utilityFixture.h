#pragma once

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

// The helper module on a company database of its own, with a logged-in user
// and the program's separators, as after login.
class UtilityBdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        principalFM()->optiune182 = 150;
        u = utilityFM();
        platform::formatSettings() = u->setariFormat;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    void seteazaOptiune(int id, int valoare)
    {
        company.exec("UPDATE setaridiverse SET valoarecurenta = :v WHERE idsetaridiverse = :id",
                     {{"v", valoare}, {"id", id}});
    }

    testsupport::CompanyDatabase company;
    TutilityFM *u = nullptr;
};
