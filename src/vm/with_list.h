// The with list: the process-wide, duplicate-free, ordered collection of the
// instances an object target of a with block designates.
//
// Instances carry no link words for it here, so the list keeps its own order
// (a vector whose removed places are null) and a map from instance to place;
// appending an instance already present moves it to the tail, as unlinking
// and relinking an intrusive list would. Main thread only.
#pragma once

#include <vector>

class CInstance;

void WithList_Append(CInstance* instance);
// The same; true when the instance was already in the list.
bool WithList_AppendCheck(CInstance* instance);
// The instances in list order.
void WithList_Collect(std::vector<CInstance*>* out);
void WithList_Clear();
