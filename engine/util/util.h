// All shared utility routines.
#pragma once

#include "columns.h"
#include "environment.h"
#include "image_resolution.h"
#include "numbers.h"
#include "printer_default.h"
#include "shell.h"
#include "strings.h"
#include "temp_files.h"
