/* Loaded into a program the start bench times (LD_PRELOAD): after each buffer swap of an SDL GL
 * window it waits for the GPU to finish and writes one line, "[start-bench] swap", to the standard
 * error, so the bench sees when a frame reached the screen. The program itself is not changed: the
 * game as shipped (or an older build of it) and the bare window are timed the same way. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = 0;
  static void (*finish)(void) = 0;
  if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (!finish) finish = (void (*)(void))dlsym(RTLD_DEFAULT, "glFinish");
  if (real) real(window);
  if (finish) finish();
  static const char line[] = "[start-bench] swap\n";
  ssize_t written = write(2, line, sizeof line - 1);
  (void)written;
}
