// Emscripten's GLUT listens for the mouse, the wheel and touches on the
// whole window: it would take the wheel anywhere on the page (which then
// never scrolls), and take a drag that the page's pointer (pointer.js) takes
// too. The page's pointer handles all of them, on the canvas only, so these
// listeners do nothing. Runs inside the program's script, before main
// registers them.
GLUT.onMousemove = function () {};
GLUT.onMouseButtonDown = function () {};
GLUT.onMouseButtonUp = function () {};
GLUT.onMouseWheel = function () {};
GLUT.touchHandler = function () {};
