#include "Files/Run/Run_Services.h"

RunServices& Run_Services() {
    static RunServices services;
    return services;
}
