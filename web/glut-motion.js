// Emscripten 3.1.6's GLUT hands the motion callback the pointer's previous
// position, so the last step of every drag is lost. This hands it the new
// one, as freeglut does. Runs inside the program's script, before main.
GLUT.onMousemove = function (event) {
  var lastX = Browser.mouseX;
  var lastY = Browser.mouseY;
  Browser.calculateMouseEvent(event);
  if (Browser.mouseX == lastX && Browser.mouseY == lastY) return;
  var onCanvas = event.target == Module['canvas'];
  if (GLUT.buttons == 0 && onCanvas && GLUT.passiveMotionFunc) {
    event.preventDefault();
    GLUT.saveModifiers(event);
    getWasmTableEntry(GLUT.passiveMotionFunc)(Browser.mouseX, Browser.mouseY);
  } else if (GLUT.buttons != 0 && GLUT.motionFunc) {
    event.preventDefault();
    GLUT.saveModifiers(event);
    getWasmTableEntry(GLUT.motionFunc)(Browser.mouseX, Browser.mouseY);
  }
};
