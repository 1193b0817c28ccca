#include "ui/UISurveyPopup.h"

namespace Agrimo {

void UISurveyPopup::Show() { shown_ = true; }

}  // namespace Agrimo
