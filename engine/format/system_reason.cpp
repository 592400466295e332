/*
 * Turns an errno or a std::error_code into a Spanish phrase. Both overloads meet in reasonText,
 * which answers with a string literal or null; the int overload turns null into a numbered text,
 * so it has an answer for every int. The error_code overload looks at the category before the
 * value, since the same number means something else in another category. Nothing here reads errno
 * itself or keeps state: the caller passes the number it saved.
 */
#include "engine/format/system_reason.h"

#include <cerrno>

namespace kavor {
namespace {

// The texts of the errnos a file operation or the start of a program can give. A
// switch rather than the C library's table: the texts are ours, and a number the
// system adds later falls to the generic text instead of an English one.
const char* reasonText(int error) {
  // Several names, such as EUCLEAN, ENOMEDIUM and ERFKILL, are Linux's own and not in POSIX, so
  // the switch compiles only where <cerrno> defines them. Two names of one number can't both be
  // cases: on Linux EWOULDBLOCK is EAGAIN and ENOTSUP is EOPNOTSUPP, and each pair shares a text.
  switch (error) {
    // Not an error number, but without this case 0 would fall to the default and read as system
    // error number 0.
    case 0: return "sin error";
    case EPERM: return "operación no permitida";
    case ENOENT: return "no existe el archivo o la carpeta";
    case ESRCH: return "no existe el proceso";
    case EINTR: return "la operación se interrumpió por una señal";
    case EIO: return "error de entrada/salida del dispositivo";
    // The hint in parentheses is for a FIFO opened for writing with O_NONBLOCK while nobody has it
    // open for reading.
    case ENXIO: return "no existe el dispositivo o la dirección (¿una tubería sin lector?)";
    case E2BIG: return "la lista de argumentos es demasiado larga";
    case ENOEXEC: return "el archivo no es un programa que se pueda ejecutar";
    case EBADF: return "descriptor de archivo no válido";
    case ECHILD: return "no hay ningún proceso hijo";
    case EAGAIN: return "el recurso no está disponible ahora; inténtelo de nuevo";
    case ENOMEM: return "no queda memoria";
    case EACCES: return "permiso denegado";
    case EFAULT: return "dirección de memoria no válida";
    case ENOTBLK: return "se necesita un dispositivo de bloques";
    case EBUSY: return "el dispositivo o el recurso está ocupado";
    case EEXIST: return "el archivo ya existe";
    case EXDEV: return "el enlace o el cambio de nombre cruzaría de un sistema de archivos a otro";
    case ENODEV: return "no existe el dispositivo";
    case ENOTDIR: return "no es una carpeta";
    case EISDIR: return "es una carpeta";
    case EINVAL: return "argumento no válido";
    case ENFILE: return "el sistema tiene abiertos demasiados archivos";
    case EMFILE: return "el programa tiene abiertos demasiados archivos";
    // Despite its name, this is what an ioctl gives on a file that doesn't support the request, so
    // the text speaks of control operations, not terminals.
    case ENOTTY: return "el archivo no admite esta operación de control";
    case ETXTBSY: return "el archivo es un programa que se está ejecutando";
    case EFBIG: return "el archivo es demasiado grande";
    case ENOSPC: return "no queda espacio en el dispositivo";
    case ESPIPE: return "el archivo no admite desplazamientos (es una tubería o un dispositivo)";
    case EROFS: return "sistema de archivos de solo lectura";
    case EMLINK: return "demasiados enlaces";
    case EPIPE: return "la tubería está rota (el otro extremo se ha cerrado)";
    case ERANGE: return "el resultado no cabe";
    case EDEADLK: return "se evitó un bloqueo mutuo de recursos";
    case ENAMETOOLONG: return "el nombre del archivo o de la ruta es demasiado largo";
    case ENOLCK: return "no quedan bloqueos de archivo disponibles";
    case ENOSYS: return "el sistema no admite esta función";
    case ENOTEMPTY: return "la carpeta no está vacía";
    // Two causes share this number: too long a chain of links, and a link met by an open with
    // O_NOFOLLOW.
    case ELOOP: return "demasiados enlaces simbólicos seguidos (o un enlace donde no se admite)";
    case ENODATA: return "no hay datos disponibles";
    case ENOLINK: return "el enlace con el recurso remoto se ha cortado";
    case ECOMM: return "error de comunicación al enviar";
    case EPROTO: return "error de protocolo";
    case EOVERFLOW: return "el valor es demasiado grande para su tipo de datos";
    case EBADFD: return "el descriptor de archivo está en mal estado";
    case EILSEQ: return "secuencia de bytes no válida";
    case EUSERS: return "demasiados usuarios";
    case ENOTSOCK: return "no es un socket";
    case ENOBUFS: return "no queda espacio en los búferes del sistema";
    case EOPNOTSUPP: return "operación no admitida";
    case ENOTCONN: return "el socket no está conectado";
    case ETIMEDOUT: return "se agotó el tiempo de espera";
    case ECONNREFUSED: return "conexión rechazada";
    case ECONNRESET: return "la conexión se ha cortado desde el otro extremo";
    case ECONNABORTED: return "la conexión se ha interrumpido";
    case EHOSTDOWN: return "el equipo remoto no está en marcha";
    case EHOSTUNREACH: return "no se llega al equipo remoto";
    case ENETDOWN: return "la red no está en marcha";
    case ENETUNREACH: return "no se llega a la red";
    case ESTALE: return "el archivo remoto ya no es válido (descriptor caducado)";
    case EUCLEAN: return "la estructura del sistema de archivos necesita una reparación";
    case EREMOTEIO: return "error de entrada/salida remota";
    case EDQUOT: return "se ha superado la cuota de disco";
    case ENOMEDIUM: return "no hay ningún soporte en la unidad";
    case EMEDIUMTYPE: return "el tipo de soporte no es el adecuado";
    case ECANCELED: return "la operación se ha cancelado";
    case ENOKEY: return "falta la clave necesaria (carpeta cifrada)";
    case EKEYEXPIRED: return "la clave ha caducado";
    case EKEYREVOKED: return "la clave ha sido revocada";
    case EKEYREJECTED: return "la clave ha sido rechazada";
    case EOWNERDEAD: return "el propietario ha terminado";
    case ENOTRECOVERABLE: return "el estado no se puede recuperar";
    case ERFKILL: return "el dispositivo está desactivado (bloqueo de radio)";
    case EHWPOISON: return "la página de memoria tiene un error de hardware";
    // Null means "no text of its own" and must stay distinct from any text. A new case needs
    // wording that no other case has, since the tests reject repeats among the file errnos.
    default: return nullptr;
  }
}

}  // namespace

// The number is kept in the fallback, sign included, so that it can still be looked up: 9999 gives
// "error del sistema número 9999" and -4 ends in "-4".
std::string systemReason(int error) {
  if (const char* text = reasonText(error)) return text;
  return "error del sistema número " + std::to_string(error);
}

std::string systemReason(const std::error_code& error) {
  // Both categories carry errno numbers on POSIX systems: std::filesystem reports in the system
  // one, std::make_error_code(std::errc) in the generic one. Testing only one would leave the
  // other with the library's English message.
  if (error.category() == std::system_category() || error.category() == std::generic_category())
    return systemReason(error.value());
  // A value such as a std::future_errc's is a small number that would pick an unrelated errno's
  // text, so its category words it.
  return error.message();
}

}  // namespace kavor
