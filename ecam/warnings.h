// The master lights' flash and beep memory, as at load.
#pragma once

namespace orva::warnings {

void warnings_reset();

}  // namespace orva::warnings
