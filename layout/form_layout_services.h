#pragma once
// The layout model's part of a stored form (engine/session/form_services.h):
// a form's layout is a cGraphicList, checked against the session's database,
// asked for its fields and made from a plan of objects.

#include <memory>

class cFormLayoutServices;

std::unique_ptr<cFormLayoutServices> MakeFormLayoutServices();
