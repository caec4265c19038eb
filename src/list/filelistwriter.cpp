#include "list/filelistwriter.h"
