// The headless tour: a built-in script that walks through the sample as a
// user would and takes one screenshot a step.
#pragma once

#include <string>

// Makes the folder for the screenshots; false, with a message, when it cannot.
bool TourPrepare(const std::string& strDir);
// The script driver's text of the tour, writing its shots into strDir.
std::string TourScript(const std::string& strDir);
// Says where the shots are, one line each.
void TourReport(const std::string& strDir);
