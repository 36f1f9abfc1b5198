#include "system_error_text.h"

#include <cerrno>

namespace frecuencias {

std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "no existe el archivo o la carpeta";
    case EACCES:
    case EPERM:
        return "no hay permiso de acceso";
    case EISDIR:
        return "es una carpeta, no un archivo";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case ENAMETOOLONG:
        return "la ruta es demasiado larga";
    case ELOOP:
        return "la ruta tiene demasiados enlaces simbólicos";
    case ENOSPC:
        return "no queda espacio en el dispositivo";
    case EDQUOT:
        return "se superó la cuota de disco";
    case EROFS:
        return "el sistema de archivos es de solo lectura";
    case EFBIG:
        return "el archivo es demasiado grande";
    case EBUSY:
    case ETXTBSY:
        return "el archivo está en uso";
    case EIO:
        return "error de entrada/salida del dispositivo";
    default:
        return "error del sistema número " + std::to_string(error);
    }
}

} // namespace frecuencias
