#pragma once

#include "engine/json_fault.hpp"

// One fault found in a content table: the file, the JSON pointer inside it
// and what is wrong, in the format every data file's faults share.
using ContentProblem = engine::JsonFault;
