#include "common/utility.h"

#include "platform/ui/instances.h"

TutilityFM::TutilityFM(QWidget *parent)
    : platform::ui::Form(parent)
{
}

TutilityFM::~TutilityFM() = default;

TutilityFM *utilityFM()
{
    return platform::ui::instance<TutilityFM>();
}
