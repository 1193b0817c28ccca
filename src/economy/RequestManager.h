// The current farm's customer requests. Comes with the farm's template and keeps its record inside the
// save container.
#pragma once

#include "core/SaveRecords.h"

#include "platform/core/Component.h"

namespace Agrimo {

class RequestManager : public platform::Component {
public:
    using Data = RequestManagerData;

    void LoadData(Data& data) { _data = &data; }
    Data* GetData() const { return _data; }

private:
    Data* _data = nullptr;  // not owned: the record lives in the save container
};

}  // namespace Agrimo
